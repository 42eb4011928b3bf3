#pragma once
// The touches of the current frame. Input installs itself as the engine's input hook, so
// its poll runs first in every frame: it turns the pointer events that arrived since the
// previous poll into one state per touch, then lets its processors (the UI event system)
// look at them, and only then do physics steps and Update run.
//
// Feeding (the platform layer; the mouse is the touch with id MouseId): events are
// consumed in arrival order. A touch shows every phase for at least one frame: a press
// makes its frame Began, a release or cancel makes it Ended or Cancelled, and events of
// that finger that arrived after it wait for the next frame (a press and release between
// two frames are a Began frame, then an Ended frame). Moves within a frame merge into
// one Moved frame; a touch that has not moved is Stationary. Moves of a pointer that is
// not down (mouse hover) are ignored.
//
// Injection (tests): InjectTouch queues one phase of one touch; each queued phase is that
// touch's phase in one frame, in queue order (Stationary keeps the position).
//
// Claiming: a touch that began over a UI element that takes input is claimed by the UI
// for its whole life, from its Began frame through its Ended or Cancelled frame, even
// when it later moves off the element. The game reads GameTouchCount / GetGameTouch,
// which leave claimed touches out; a touch that began over the game stays the game's
// even when it moves over the UI.
//
// Touches are listed in the order they began. Input must not outlive its engine.
#include "engine/input/IInputProcessor.h"
#include "engine/input/Touch.h"

#include <vector>

namespace tessel
{
class Engine;

class Input
{
public:
    static constexpr int MouseId = 0;

    // Takes the engine's input hook (replacing any other) and gives it back empty.
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Current();
    static bool HasCurrent();

    // Platform feed, positions in pixels from the bottom-left.
    void FeedPointerDown(int id, glm::vec2 position);
    void FeedPointerMove(int id, glm::vec2 position);
    void FeedPointerUp(int id, glm::vec2 position);
    void FeedPointerCancel(int id);
    void FeedMouseDown(glm::vec2 position) { FeedPointerDown(MouseId, position); }
    void FeedMouseMove(glm::vec2 position) { FeedPointerMove(MouseId, position); }
    void FeedMouseUp(glm::vec2 position) { FeedPointerUp(MouseId, position); }

    // Queues `phase` as touch `id`'s phase in a coming frame (see the header comment).
    void InjectTouch(int id, TouchPhase phase, glm::vec2 position);

    // The back key (Escape on a desktop, the system back button on a phone): a press fed
    // (or injected) between two polls is seen by the frame of the second one only.
    void FeedBackKey() { ++PendingBackPresses; }
    bool WasBackPressed() const { return bBackPressed; }
    // A letter key ('a' to 'z'): a press fed between two polls is seen by the frame of the
    // second one only, like the back key.
    void FeedKeyPress(char key);
    bool WasKeyPressed(char key) const;

    // Runs from the engine's input hook; public for a platform layer that chains hooks.
    void Poll();

    int TouchCount() const { return static_cast<int>(Touches.size()); }
    const Touch& GetTouch(int index) const;
    // The touch with this id in the current frame, or nullptr.
    const Touch* FindTouch(int id) const;
    // Touches not claimed by the UI.
    int GameTouchCount() const { return static_cast<int>(GameTouches.size()); }
    const Touch& GetGameTouch(int index) const;

    // Claims a current touch for the UI until it ends (see the header comment).
    void ClaimForUi(int id);

    // Processors run in the order added, after each poll. Not owned.
    void AddProcessor(IInputProcessor& processor);
    void RemoveProcessor(IInputProcessor& processor);

private:
    enum class EventKind
    {
        Down,
        Move,
        Hold,
        Up,
        Cancel
    };
    struct PendingEvent
    {
        int Id = 0;
        EventKind Kind = EventKind::Move;
        glm::vec2 Position{0.0f};
        bool bInjected = false; // an injected event fills its own frame
    };

    void Queue(int id, EventKind kind, glm::vec2 position, bool bInjected);
    Touch* FindLive(int id);
    void RebuildGameTouches();

    Engine* OwningEngine;
    std::vector<PendingEvent> Pending; // in arrival order
    std::vector<Touch> Touches;
    std::vector<Touch> GameTouches;
    std::vector<IInputProcessor*> Processors;
    // Scratch of Poll, kept for their capacity so that a frame of touches allocates nothing.
    std::vector<PendingEvent> Later;
    std::vector<glm::vec2> Previous;
    std::vector<char> Moved;
    std::vector<int> Settled;
    std::vector<IInputProcessor*> Running;
    int PendingBackPresses = 0;
    bool bBackPressed = false;
    // One bit per letter: fed since the last poll, and seen by this frame.
    unsigned PendingKeys = 0;
    unsigned PressedKeys = 0;
};
} // namespace tessel

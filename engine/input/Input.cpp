/*
 * Turns queued pointer events into one touch state per finger for each poll. Feeds and injections
 * only append to Pending; Poll() drops touches that finished in the last frame, replays the queue
 * in order, works out deltas and phases, rebuilds the unclaimed copies and then runs the
 * processors, which may claim touches. Events for a finger whose frame is decided go back to the
 * queue.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace tessel
{
namespace
{
Input* CurrentInput = nullptr;

bool IsLastFrame(TouchPhase phase)
{
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}
} // namespace

Input::Input(Engine& engine) : OwningEngine(&engine)
{
    assert(!CurrentInput && "one Input at a time");
    CurrentInput = this;
    engine.SetInputHook([this] { Poll(); });
}

Input::~Input()
{
    if (Engine::HasCurrent() && &Engine::Current() == OwningEngine)
    {
        OwningEngine->SetInputHook(nullptr);
    }
    CurrentInput = nullptr;
}

Input& Input::Current()
{
    assert(CurrentInput && "no Input exists");
    return *CurrentInput;
}

bool Input::HasCurrent()
{
    return CurrentInput != nullptr;
}

void Input::FeedPointerDown(int id, glm::vec2 position)
{
    Queue(id, EventKind::Down, position, false);
}

void Input::FeedPointerMove(int id, glm::vec2 position)
{
    Queue(id, EventKind::Move, position, false);
}

void Input::FeedPointerUp(int id, glm::vec2 position)
{
    Queue(id, EventKind::Up, position, false);
}

void Input::FeedPointerCancel(int id)
{
    Queue(id, EventKind::Cancel, glm::vec2(0.0f), false);
}

void Input::InjectTouch(int id, TouchPhase phase, glm::vec2 position)
{
    // Indexed by TouchPhase, so the order must match that enum: Ended is 3 and gives Up.
    static constexpr EventKind kinds[] = {EventKind::Down, EventKind::Move, EventKind::Hold, EventKind::Up,
                                          EventKind::Cancel};
    Queue(id, kinds[static_cast<int>(phase)], position, true);
}

void Input::Queue(int id, EventKind kind, glm::vec2 position, bool bInjected)
{
    Pending.push_back(PendingEvent{id, kind, position, bInjected});
}

Touch* Input::FindLive(int id)
{
    for (Touch& touch : Touches)
    {
        if (touch.Id == id)
        {
            return &touch;
        }
    }
    return nullptr;
}

namespace
{
// The bit of a letter key, or 0 for any other character.
unsigned KeyBit(char key)
{
    return key >= 'a' && key <= 'z' ? 1u << (key - 'a') : 0u;
}
} // namespace

void Input::FeedKeyPress(char key) { PendingKeys |= KeyBit(key); }

bool Input::WasKeyPressed(char key) const { return (PressedKeys & KeyBit(key)) != 0; }

void Input::Poll()
{
    // Several presses between two polls count as one, and a poll without a press clears the flag.
    bBackPressed = PendingBackPresses > 0;
    PendingBackPresses = 0;
    PressedKeys = PendingKeys;
    PendingKeys = 0;
    // Finished touches go at the start of the next poll, so they stay readable for their whole
    // last frame and their id is free before a waiting press is replayed.
    std::erase_if(Touches, [](const Touch& touch) { return IsLastFrame(touch.Phase); });
    std::vector<glm::vec2>& previous = Previous;
    std::vector<char>& moved = Moved;
    previous.clear();
    // Previous and Moved run parallel to Touches; a press below appends to all three so that the
    // indexes keep matching.
    moved.assign(Touches.size(), 0);
    for (Touch& touch : Touches)
    {
        previous.push_back(touch.Position);
        touch.Phase = TouchPhase::Stationary; // until its events say otherwise
    }

    // Fingers whose frame is decided: their later events wait for the next poll.
    std::vector<int>& settled = Settled;
    settled.clear();
    const auto isSettled = [&settled](int id)
    { return std::find(settled.begin(), settled.end(), id) != settled.end(); };
    Later.clear();
    for (const PendingEvent& event : Pending)
    {
        // Down, Up, Down of one finger in a single poll give Began now, Ended at the next poll and
        // Began again at the third.
        if (isSettled(event.Id))
        {
            Later.push_back(event);
            continue;
        }
        Touch* touch = FindLive(event.Id);
        const std::size_t index = touch ? static_cast<std::size_t>(touch - Touches.data()) : 0;
        if (event.Kind == EventKind::Down)
        {
            if (touch)
            {
                Log::Warning("Input: pointer " + std::to_string(event.Id) + " pressed while already down; ignored");
                continue;
            }
            Touch began;
            began.Id = event.Id;
            began.Position = event.Position;
            began.StartPosition = event.Position;
            began.Phase = TouchPhase::Began;
            Touches.push_back(began);
            previous.push_back(event.Position);
            moved.push_back(0);
            settled.push_back(event.Id);
            continue;
        }
        if (!touch)
        {
            // Mouse hover and stray releases from the platform are normal; a test that
            // injects a phase for a touch that is not down has made a mistake.
            if (event.bInjected)
            {
                Log::Warning("Input: no touch " + std::to_string(event.Id) + " is down; injected phase ignored");
            }
            continue;
        }
        switch (event.Kind)
        {
        case EventKind::Move:
            touch->Position = event.Position;
            // Compared with the last frame's position, not the last event's: going from x 10 to 12
            // and back to 10 in one poll still counts as moved, with a zero delta. An injected
            // move counts even in place.
            moved[index] = moved[index] || event.bInjected || event.Position != previous[index];
            break;
        case EventKind::Hold:
            break;
        case EventKind::Up:
            touch->Position = event.Position;
            touch->Phase = TouchPhase::Ended;
            break;
        case EventKind::Cancel:
            touch->Phase = TouchPhase::Cancelled;
            break;
        case EventKind::Down:
            break;
        }
        // Platform moves do not settle the finger, so they merge with what follows: from x 100,
        // moves to 104 and 109 and a release at 110 give one Ended frame with a delta of 10.
        if (event.bInjected || IsLastFrame(touch->Phase))
        {
            settled.push_back(event.Id);
        }
    }
    // The events left for the next poll become the queue; both buffers keep their capacity.
    Pending.swap(Later);
    Later.clear();

    for (std::size_t i = 0; i < Touches.size(); ++i)
    {
        Touch& touch = Touches[i];
        touch.DeltaPosition = touch.Position - previous[i];
        // Only Stationary is raised to Moved, so a release or cancel after a move keeps its final
        // phase.
        if (touch.Phase == TouchPhase::Stationary && moved[i])
        {
            touch.Phase = TouchPhase::Moved;
        }
    }
    RebuildGameTouches();

    // A processor may remove itself while running: the list is walked on a copy.
    Running.assign(Processors.begin(), Processors.end());
    for (IInputProcessor* processor : Running)
    {
        // One processor may have removed another that is still to run, so each is looked up in the
        // live list before the call; one added during the walk first runs at the next poll.
        if (std::find(Processors.begin(), Processors.end(), processor) != Processors.end())
        {
            processor->ProcessInput(*this);
        }
    }
}

const Touch& Input::GetTouch(int index) const
{
    assert(index >= 0 && index < TouchCount());
    return Touches[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int id) const
{
    for (const Touch& touch : Touches)
    {
        if (touch.Id == id)
        {
            return &touch;
        }
    }
    return nullptr;
}

const Touch& Input::GetGameTouch(int index) const
{
    assert(index >= 0 && index < GameTouchCount());
    return GameTouches[static_cast<std::size_t>(index)];
}

// The claim lasts because Poll() edits a touch in place and starts a new Touch only at a press.
// Claiming shifts the game indexes: with ids 4, 5 and 6 down, claiming 5 moves 6 from game index 2
// to 1.
void Input::ClaimForUi(int id)
{
    Touch* touch = FindLive(id);
    assert(touch && "claiming a touch that is not down");
    if (touch && !touch->bClaimedByUi)
    {
        touch->bClaimedByUi = true;
        RebuildGameTouches();
    }
}

void Input::RebuildGameTouches()
{
    GameTouches.clear();
    for (const Touch& touch : Touches)
    {
        if (!touch.bClaimedByUi)
        {
            GameTouches.push_back(touch);
        }
    }
}

void Input::AddProcessor(IInputProcessor& processor)
{
    assert(std::find(Processors.begin(), Processors.end(), &processor) == Processors.end());
    Processors.push_back(&processor);
}

void Input::RemoveProcessor(IInputProcessor& processor)
{
    std::erase(Processors, &processor);
}
} // namespace tessel

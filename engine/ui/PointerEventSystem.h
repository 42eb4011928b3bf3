#pragma once
// Turns the touches of each frame into pointer callbacks (IPointerHandler.h). It runs as
// an input processor, right after Input polls, so the UI has taken its touches before
// any Update reads the game's. Per touch:
//   Began       the top-most element under it (UiRaycast) takes it: the touch is claimed
//               for the UI, and the nearest handler object at or above that element gets
//               OnPointerDown. A touch that hits nothing stays the game's;
//   Moved,
//   Stationary  the drag flag is set once the touch has gone DragThreshold pixels from
//               where it was pressed; OnPointerExit when it slides off the pressed object;
//   Ended       OnPointerUp, then OnPointerClick when the top-most element under it is
//               the pressed object or inside it;
//   Cancelled   OnPointerUp with bCancelled set, no click.
// Callbacks reach only live components; an object destroyed or deactivated mid-press
// gets nothing more from that press.
#include "engine/core/Handle.h"
#include "engine/input/IInputProcessor.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace tessel
{
class Input;

class PointerEventSystem final : public IInputProcessor
{
public:
    // Registers with `input`, which must outlive it.
    explicit PointerEventSystem(Input& input);
    ~PointerEventSystem() override;
    PointerEventSystem(const PointerEventSystem&) = delete;
    PointerEventSystem& operator=(const PointerEventSystem&) = delete;

    float DragThreshold = 10.0f; // pixels

    void ProcessInput(Input& input) override;

    // The press in progress of this touch, or nullptr when the UI does not hold it.
    const PointerEventData* FindPress(int touchId) const;

private:
    struct Press
    {
        PointerEventData Data;
        bool bOver = true;
    };
    enum class Callback
    {
        Down,
        Up,
        Exit,
        Click
    };

    static void Deliver(const PointerEventData& data, Callback callback);
    static bool IsOver(const Press& press);

    Input* Source;
    std::vector<Press> Presses;
};
} // namespace tessel

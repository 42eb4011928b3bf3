/*
 * Runs a panel's show and close as a small state machine. Show and Close raise flags and call the
 * start hooks; whatever a subclass starts there has to lead back to the finish hooks, which lower
 * them. The base close hooks also fire the manager's callbacks, and one counter shared by every
 * panel ranks them for FindTop.
 */
#include "game/ui/Panel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace tessel::game
{
namespace
{
std::uint64_t LastShowOrder = 0;
} // namespace

Panel* Panel::FindTop(const Engine& engine)
{
    // Kept for its capacity: the bot asks every frame that touch is off.
    static std::vector<Panel*> panels;
    panels.clear();
    engine.FindObjectsOfType<Panel>(panels, true);
    Panel* top = nullptr;
    for (Panel* panel : panels)
    {
        if (panel->IsPanelShown && (!top || panel->ShowOrder > top->ShowOrder))
        {
            top = panel;
        }
    }
    return top;
}

bool Panel::IsPressable(const Button* button)
{
    return button && button->IsActiveAndEnabled() && button->IsInteractable() &&
           CanvasGroup::BlocksRaycasts(button->GetSceneObject());
}

void Panel::Show()
{
    if (IsShowingAnim || IsClosingAnim)
    {
        return;
    }
    // From a fresh counter, showing A, then B, then A again gives 1, 2 and 3, so A ranks above B.
    // The flags go up before the hook runs, because a hook that finished at once would otherwise
    // leave IsShowingAnim stuck at true.
    ShowOrder = ++LastShowOrder;
    IsPanelShown = true;
    IsShowingAnim = true;
    OnShowStart();
}

void Panel::Close()
{
    if (IsShowingAnim || IsClosingAnim)
    {
        return;
    }
    IsClosingAnim = true;
    OnCloseStart();
}

void Panel::InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish)
{
    PanelCloseStartCallback = std::move(start);
    PanelCloseFinishCallback = std::move(finish);
}

void Panel::OnShowFinish() { IsShowingAnim = false; }

void Panel::OnCloseStart()
{
    if (PanelCloseStartCallback)
    {
        PanelCloseStartCallback(*this);
    }
}

void Panel::OnCloseFinish()
{
    // Cleared before the callback, so that a Show made from inside it is accepted.
    IsClosingAnim = false;
    IsPanelShown = false;
    if (PanelCloseFinishCallback)
    {
        // A copy: the callback may replace the stored ones (a new ShowPanel).
        const CloseFinishCallback callback = PanelCloseFinishCallback;
        callback(*this, IsDeleteOnClose());
    }
}
} // namespace tessel::game

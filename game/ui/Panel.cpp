#include "game/ui/Panel.h"

#include "game/ui/PanelOpenCounts.h"

namespace tessel::game
{
void Panel::Show()
{
    if (IsShowingAnim || IsClosingAnim)
    {
        return;
    }
    IsPanelShown = true;
    IsShowingAnim = true;
    // Counted by the most derived class, so every kind of panel is counted here.
    PanelOpenCounts::Note(GetType().Name);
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

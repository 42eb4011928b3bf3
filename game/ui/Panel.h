#pragma once
// Base of every panel: turns Show and Close into four hooks. A Show or Close while the
// show or close animation runs is ignored. Subclasses lead every OnShowStart to
// OnShowFinish and every OnCloseStart (after running the base's) to OnCloseFinish, and
// their OnShowFinish/OnCloseFinish end by running the base's, which clear the flags; a
// panel that never reaches OnShowFinish refuses every later Show and Close.
#include "engine/core/Component.h"
#include "game/ui/IPanel.h"

namespace tessel::game
{
class Panel : public Component, public IPanel
{
public:
    CloseStartCallback PanelCloseStartCallback;
    CloseFinishCallback PanelCloseFinishCallback;
    bool IsShowingAnim = false; // from an accepted Show until OnShowFinish
    bool IsClosingAnim = false; // from an accepted Close until OnCloseFinish
    bool IsPanelShown = false;  // from an accepted Show until OnCloseFinish

    virtual bool IsDeleteOnClose() const { return false; }

    void Show() final;
    void Close() final;
    SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }
    bool IsShown() const override { return IsShowingAnim; }
    bool IsClosing() const override { return IsClosingAnim; }
    bool IsCanCloseByBack() const override { return bCanCloseByBack; }
    void InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish) override;

protected:
    virtual void OnShowStart() {}
    virtual void OnShowFinish();
    virtual void OnCloseStart();
    virtual void OnCloseFinish();

private:
    bool bCanCloseByBack = false; // no panel of the game closes by the back key
};
} // namespace tessel::game

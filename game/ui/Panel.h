#pragma once
// Base of every panel: turns Show and Close into four hooks. A Show or Close while the
// show or close animation runs is ignored. Subclasses lead every OnShowStart to
// OnShowFinish and every OnCloseStart (after running the base's) to OnCloseFinish, and
// their OnShowFinish/OnCloseFinish end by running the base's, which clear the flags; a
// panel that never reaches OnShowFinish refuses every later Show and Close.
#include "engine/core/Component.h"
#include "game/ui/IPanel.h"

#include <cstdint>

namespace tessel
{
class Button;
class Engine;
} // namespace tessel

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

    // Rises with every accepted Show of any panel: the open panel with the highest value
    // is the one on top.
    std::uint64_t ShowOrder = 0;

    virtual bool IsDeleteOnClose() const { return false; }
    // The control that leaves this panel now (its close, or a miss or skip that ends it),
    // when it could be pressed at this moment; nullptr otherwise. The back key presses it.
    virtual Button* UsableCloseControl() { return nullptr; }
    // Whether the game is frozen from this panel's opening to the end of its close.
    virtual bool FreezesGame() const { return false; }
    // Whether the game's touch control is off while this panel is open.
    virtual bool TakesTouch() const { return false; }

    // The open panel (shown, not yet closed) shown last, or nullptr.
    static Panel* FindTop(const Engine& engine);
    // Whether `button` could be pressed now: active, interactable and not under a canvas
    // group that lets input pass (a popup's content while it animates).
    static bool IsPressable(const Button* button);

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

#pragma once
// A plain fading panel: the whole panel (CGroup) fades in from alpha 0 to 1 and back out
// over 0.4 s of game time, taking no input while it fades. After its close it stays active
// at alpha 0 (it is not deactivated).
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/Panel.h"

#include <functional>

namespace tessel::game
{
class BigPanel : public Panel
{
public:
    Handle<CanvasGroup> CGroup; // the whole panel; faded in and out
    Handle<Image> Background;   // part of the layout; the animations leave it alone
    Handle<Button> CloseButton; // optional: closes the panel when clicked
    bool DeleteOnClose = false;

    static constexpr float FadeSeconds = 0.4f; // game time

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;

private:
    // Runs `hook` on this panel while it is alive.
    std::function<void()> Later(void (BigPanel::*hook)());

    bool bCloseButtonWired = false;
};
} // namespace tessel::game

#pragma once
// A popup: a dimming background image and a content rect that springs open with a punch
// of its scale and shrinks away when closed. Every animation runs in real time, so a popup
// opens and closes while the game is frozen (time scale 0); only the fallback that ends an
// opening without a content rect (0.5 s) counts game time.
//
//   opening  background alpha 0, faded to BackgroundAlpha in 0.3 s; content scale (1, 1, 1)
//            punched by (0.2, 0.2, 0) over 0.5 s, vibrato 3, elasticity 1; the punch's end
//            finishes the show;
//   closing  background faded to 0 in 0.6 s, which finishes the close; content scaled to
//            (0, 0, 1) in 0.4 s, InBack.
// The content (InnerCGroup) takes no input while either animation runs. After its close the
// panel is deactivated only when DeleteOnClose is false (the panel manager destroys the
// others). BigPopupPanel and SmallPopUpPanel replace the opening and always deactivate.
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Panel.h"

#include <functional>
#include <optional>

namespace tessel::game
{
class PopupPanel : public Panel
{
public:
    Handle<CanvasGroup> InnerCGroup; // optional: the content, input blocked while animating
    Handle<RectTransform> ScalableRect; // optional: springs open, shrinks away
    Handle<Image> Background;        // the full-screen dimmer; its fade-out ends every close
    Handle<Button> CloseButton;      // optional: closes the panel when clicked
    bool DeleteOnClose = true;
    float BackgroundAlpha = 0.82f; // the background's alpha when fully shown

    // Opening and closing constants shared by the family (seconds, real time unless noted).
    static constexpr float BackgroundFadeInSeconds = 0.3f;
    static constexpr float PunchSeconds = 0.5f;
    static constexpr int PunchVibrato = 3;
    static constexpr float PunchElasticity = 1.0f;
    static constexpr float FallbackShowSeconds = 0.5f; // game time
    static constexpr float BackgroundFadeOutSeconds = 0.6f;
    static constexpr float ShrinkSeconds = 0.4f;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }
    // The close button, once the opening has finished and until a close starts.
    Button* UsableCloseControl() override;

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
    void OnCloseFinish() override;

    // Pieces of the openings, for this class and the variants that replace its opening.
    // Activates the panel's object and blocks the content's input.
    void BeginOpening();
    // Sets the content's blocks-input flag, when there is content.
    void SetContentBlocksInput(bool bBlocks);
    // Sets the background colour's alpha at once (red, green and blue kept).
    void SetBackgroundAlpha(float alpha);
    // Content scale to (1, 1, 1), then a real-time punch whose end calls OnShowFinish; without
    // a content rect, OnShowFinish after FallbackShowSeconds of game time.
    // `ease` empty keeps the tween facility's default easing.
    void PunchContentOpen(const glm::vec3& punch, float seconds, std::optional<Ease> ease);
    // Ends the running tweens of the content rect, the background and the content group,
    // without completing them.
    void KillAnimations();
    // Runs `action` after `seconds` of real or game time, even while the panel's object is
    // inactive (a routine could not start there); dropped when the panel is destroyed.
    void CallLater(float seconds, bool bRealTime, std::function<void()> action);

    // Callbacks that reach this panel's hooks (the most derived ones) while it is alive;
    // after it is gone they do nothing.
    std::function<void()> ShowFinisher();
    std::function<void()> CloseFinisher();

private:
    bool bCloseButtonWired = false;
};
} // namespace tessel::game

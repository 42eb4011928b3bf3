/*
 * Drives a popup's opening and closing with tweens whose end callbacks call the finish hooks. Show
 * leads to OnShowStart, where the end of the punch calls OnShowFinish; Close leads to
 * OnCloseStart, where the end of the background fade calls OnCloseFinish. Where the content rect
 * or the background is absent, a timed sequence stands in for it, so the flags in Panel still get
 * cleared. The content's input is blocked from the start of either animation.
 */
#include "game/ui/PopupPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"

namespace tessel::game
{
void PopupPanel::Start()
{
    // Close is final in Panel, so the listener always reaches the panel's whole close.
    if (Button* button = CloseButton.Get())
    {
        button->Clicked.Subscribe(static_cast<Panel*>(this), &Panel::Close);
        bCloseButtonWired = true;
    }
}

void PopupPanel::OnDestroy()
{
    // Start may not have run before the panel is destroyed, so only a subscription that was really
    // made is removed. It is removed with the same Panel pointer and method that made it.
    if (Button* button = CloseButton.Get(); button && bCloseButtonWired)
    {
        button->Clicked.Unsubscribe(static_cast<Panel*>(this), &Panel::Close);
    }
    KillAnimations();
    // The sequences of CallLater have the panel itself as their target, so KillAnimations, which
    // goes by the content and background, does not reach them.
    Tweens::Kill(*this);
}

void PopupPanel::RemapReferences(const CloneMap& map)
{
    map.Remap(InnerCGroup);
    map.Remap(ScalableRect);
    map.Remap(Background);
    map.Remap(CloseButton);
}

std::function<void()> PopupPanel::ShowFinisher()
{
    return [self = Handle<PopupPanel>(this)] {
        if (PopupPanel* panel = self.Get())
        {
            panel->OnShowFinish();
        }
    };
}

std::function<void()> PopupPanel::CloseFinisher()
{
    return [self = Handle<PopupPanel>(this)] {
        if (PopupPanel* panel = self.Get())
        {
            panel->OnCloseFinish();
        }
    };
}

void PopupPanel::BeginOpening()
{
    GetSceneObject().SetActive(true);
    // A Show from the shown state replays the opening: nothing of an earlier animation
    // may write over the fresh start values.
    KillAnimations();
    SetContentBlocksInput(false);
}

void PopupPanel::SetContentBlocksInput(bool bBlocks)
{
    if (CanvasGroup* group = InnerCGroup.Get())
    {
        group->bBlocksRaycasts = bBlocks;
    }
}

void PopupPanel::SetBackgroundAlpha(float alpha)
{
    if (Image* background = Background.Get())
    {
        background->Color.a = alpha;
    }
}

void PopupPanel::PunchContentOpen(const glm::vec3& punch, float seconds, std::optional<Ease> ease)
{
    if (RectTransform* rect = ScalableRect.Get())
    {
        Transform& transform = rect->GetTransform();
        // A previous close left the scale at (0, 0, 1), so a panel that is shown again has to
        // return to full size before the punch.
        transform.SetLocalScale(glm::vec3(1.0f));
        Tween tween = Tweens::PunchScale(transform, punch, seconds, PunchVibrato, PunchElasticity).SetRealTime();
        if (ease)
        {
            tween.SetEase(*ease);
        }
        tween.OnComplete(ShowFinisher());
    }
    else
    {
        CallLater(FallbackShowSeconds, false, ShowFinisher());
    }
}

void PopupPanel::KillAnimations()
{
    if (RectTransform* rect = ScalableRect.Get())
    {
        Tweens::Kill(rect->GetTransform());
    }
    if (Image* background = Background.Get())
    {
        Tweens::Kill(*background);
    }
    if (CanvasGroup* group = InnerCGroup.Get())
    {
        Tweens::Kill(*group);
    }
}

Button* PopupPanel::UsableCloseControl()
{
    Button* button = CloseButton.Get();
    // Both flags must be down: input is blocked during the animations, and Close would ignore a
    // press then anyway. IsPressable accepts a null button and answers false.
    return !IsShowingAnim && !IsClosingAnim && IsPressable(button) ? button : nullptr;
}

void PopupPanel::OnShowStart()
{
    BeginOpening();
    if (Image* background = Background.Get())
    {
        background->Color.a = 0.0f;
        // Needs no end callback: it is over at 0.3 s while the punch runs to 0.5 s, and the punch
        // alone finishes the show.
        UiTweens::FadeTo(*background, BackgroundAlpha, BackgroundFadeInSeconds).SetRealTime();
    }
    PunchContentOpen(glm::vec3(0.2f, 0.2f, 0.0f), PunchSeconds, std::nullopt);
}

void PopupPanel::OnShowFinish()
{
    // Input comes back before the base clears IsShowingAnim, so the content already reacts once
    // the panel counts as open.
    SetContentBlocksInput(true);
    Panel::OnShowFinish();
}

void PopupPanel::OnCloseStart()
{
    SetContentBlocksInput(false);
    if (RectTransform* rect = ScalableRect.Get())
    {
        // Stops a scale tween that is still running, which would otherwise compete with the shrink
        // below for the same scale.
        Tweens::Kill(rect->GetTransform());
    }
    if (Image* background = Background.Get())
    {
        // A fade-in still running (a fallback opening can end before it) must not outlive
        // the fade-out that finishes the close.
        Tweens::Kill(*background);
        UiTweens::FadeTo(*background, 0.0f, BackgroundFadeOutSeconds).SetRealTime().OnComplete(CloseFinisher());
    }
    else
    {
        // Without the background nothing would end the close and the panel would refuse
        // every later Show: end it when the fade would have.
        Log::Warning("PopupPanel: no Background; the close ends without a fade", &GetSceneObject());
        CallLater(BackgroundFadeOutSeconds, true, CloseFinisher());
    }
    if (RectTransform* rect = ScalableRect.Get())
    {
        // Has no end callback either: the content reaches zero size at 0.4 s, and the fade ends
        // the close 0.2 s later, at 0.6 s.
        Tweens::ScaleTo(rect->GetTransform(), glm::vec3(0.0f, 0.0f, 1.0f), ShrinkSeconds)
            .SetEase(Ease::InBack)
            .SetRealTime();
    }
    // Runs last, so the manager's callback finds the closing animation already set up.
    Panel::OnCloseStart();
}

void PopupPanel::OnCloseFinish()
{
    if (!DeleteOnClose)
    {
        // Done before the base's callback: if that shows the panel again, deactivating afterwards
        // would hide the new opening.
        GetSceneObject().SetActive(false);
    }
    Panel::OnCloseFinish();
}

void PopupPanel::CallLater(float seconds, bool bRealTime, std::function<void()> action)
{
    Tweens::NewSequence(this).AppendInterval(seconds).AppendCallback(std::move(action)).SetRealTime(bRealTime);
}
} // namespace tessel::game

/*
 * Covers the screen with an overlay by fading a list of images in and out. Each public call
 * activates the overlay, starts one fade per image and uses After to run the next step once the
 * fade time has passed, so the step does not depend on any image being present. ShowHideOverlay
 * chains the two: fade in, run the caller's work while covered, fade out. A finished fade-out
 * deactivates the overlay.
 */
#include "game/ui/UILoaderBetween.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiTweens.h"

namespace tessel::game
{
void UILoaderBetween::Awake() { GetTransform().SetAsLastSibling(); }

void UILoaderBetween::ApplyDefaultTime()
{
    // -1 marks a time that was not set; the default replaces it at the first fade and then stays.
    // Other values, 0 included, are kept.
    if (timeToShowHide == -1.0f)
    {
        timeToShowHide = DefaultSeconds;
    }
}

void UILoaderBetween::Show(std::function<void()> finish)
{
    GetSceneObject().SetActive(true);
    FadeIn(std::move(finish));
}

void UILoaderBetween::Hide(std::function<void()> finish)
{
    GetSceneObject().SetActive(true);
    FadeOut(std::move(finish));
}

void UILoaderBetween::ShowHideOverlay(std::function<void()> between)
{
    GetSceneObject().SetActive(true);
    // The overlay is held by handle because the work in between may destroy it, for instance by
    // changing the scene; the fade-out is then skipped.
    FadeIn([self = Handle<UILoaderBetween>(this), between = std::move(between)] {
        if (between)
        {
            between();
        }
        if (UILoaderBetween* overlay = self.Get())
        {
            overlay->FadeOut({});
        }
    });
}

void UILoaderBetween::EnableFakeText()
{
    if (SceneObject* text = UIWaitForPlayersText.Get())
    {
        text->SetActive(true);
    }
}

void UILoaderBetween::After(float seconds, std::function<void()> action)
{
    // A game-time sequence rather than a routine: the fade-out deactivates the overlay,
    // which would end a routine of its own in the middle of its last step.
    Tweens::NewSequence(this).AppendInterval(seconds).AppendCallback(std::move(action));
}

void UILoaderBetween::FadeIn(std::function<void()> then)
{
    ApplyDefaultTime();
    for (const Handle<Image>& entry : LoaderBcgrImages)
    {
        Image* image = entry.Get();
        if (!image || !image->GetSceneObject().IsActiveSelf())
        {
            continue; // inactive images are left alone
        }
        image->Color.a = 0.0f;
        GetTransform().SetAsLastSibling();
        // An earlier fade left running would keep writing its own alpha over this one.
        Tweens::Kill(*image);
        UiTweens::FadeTo(*image, 1.0f, timeToShowHide);
    }
    After(timeToShowHide, std::move(then));
}

void UILoaderBetween::FadeOut(std::function<void()> then)
{
    ApplyDefaultTime();
    for (const Handle<Image>& entry : LoaderBcgrImages)
    {
        // Unlike FadeIn, this does not skip inactive images: their alpha is faded to 0 as well.
        if (Image* image = entry.Get())
        {
            image->Color.a = 1.0f;
            Tweens::Kill(*image);
            UiTweens::FadeTo(*image, 0.0f, timeToShowHide);
        }
    }
    After(timeToShowHide, [self = Handle<UILoaderBetween>(this), then = std::move(then)] {
        if (UILoaderBetween* overlay = self.Get())
        {
            // Deactivated before `then` runs, so the caller's step finds the overlay already gone
            // and may show it again.
            overlay->GetSceneObject().SetActive(false);
        }
        if (then)
        {
            then();
        }
    });
}

void UILoaderBetween::OnDestroy()
{
    // Drops a step still waiting in After, along with its callback. The image fades have the
    // images as targets and need their own kill.
    Tweens::Kill(*this);
    for (const Handle<Image>& entry : LoaderBcgrImages)
    {
        if (Image* image = entry.Get())
        {
            Tweens::Kill(*image);
        }
    }
}

void UILoaderBetween::RemapReferences(const CloneMap& map)
{
    for (Handle<Image>& entry : LoaderBcgrImages)
    {
        map.Remap(entry);
    }
    map.Remap(UIWaitForPlayersText);
}
} // namespace tessel::game

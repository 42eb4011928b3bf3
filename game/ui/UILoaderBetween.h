#pragma once
// A full-screen overlay of one or more images that fades in over the UI, lets the caller do
// something while the screen is covered, and fades out again. It draws over its siblings:
// it moves itself to the end of its parent's children when created and at every fade-in.
// Fades and waits count game time (they stand still while the time scale is 0); a fade
// lasts timeToShowHide seconds, 0.5 when the scene leaves it at -1.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

namespace tessel::game
{
class UILoaderBetween : public Component
{
public:
    float timeToShowHide = -1.0f; // -1: not set, 0.5 at the first fade
    std::vector<Handle<Image>> LoaderBcgrImages;
    Handle<SceneObject> UIWaitForPlayersText; // optional: a waiting text shown on demand

    static constexpr float DefaultSeconds = 0.5f;

    // Activates the overlay and fades it in; `finish` runs when the fade has ended.
    void Show(std::function<void()> finish = {});
    // Activates the overlay and fades it out; when the fade has ended the overlay is
    // deactivated and `finish` runs.
    void Hide(std::function<void()> finish = {});
    // Fades in, runs `between`, fades out.
    void ShowHideOverlay(std::function<void()> between = {});
    void EnableFakeText();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ApplyDefaultTime();
    // Starts the fade and calls `then` once it has had its time (game time).
    void FadeIn(std::function<void()> then);
    void FadeOut(std::function<void()> then);
    void After(float seconds, std::function<void()> action);
};
} // namespace tessel::game

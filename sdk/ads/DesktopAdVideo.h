#pragma once
// The desktop ad network's rewarded "video": a full-window card over everything else
// (its own root canvas, sorted on top, whose backdrop takes every touch), with shapes that
// drift and pulse, a headline and a pulsing play-now chip ("learn more"), a countdown to
// the reward, a progress bar, its own looping tune on its own audio source and a chime
// when the reward is granted. The close button (named CloseButtonName) shows once the
// network says so. The card only draws what its network's video state says; the network
// keeps the time and owns the outcome.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tessel
{
class AudioSource;
class RectTransform;
class SceneObject;
class TextLabel;
} // namespace tessel

namespace tessel::sdk
{
class DesktopAdNetwork;

class DesktopAdVideo final : public Component
{
public:
    static constexpr const char* ObjectName = "AdVideo";
    static constexpr const char* CloseButtonName = "AdClose";
    static constexpr const char* LearnMoreButtonName = "AdLearnMore";
    static constexpr int SortOrder = 1000; // above every canvas of the game

    // Not owned; cleared by the network when it goes first.
    DesktopAdNetwork* Network = nullptr;

    // Builds the card as a child of `parent` and returns its root object.
    static SceneObject& Build(SceneObject& parent, DesktopAdNetwork& network);

    // What a person sees: whether the close button can be pressed, and whether the video
    // has played to its end (the reward is granted).
    bool IsCloseButtonShown() const;
    bool HasGrantedReward() const;

    void Start() override;
    void Update() override;

private:
    struct Shape
    {
        Handle<RectTransform> Rect;
        glm::vec2 Centre{0.0f};
        glm::vec2 Reach{0.0f}; // canvas units either way
        glm::vec2 Speed{0.0f}; // radians per second
        float Phase = 0.0f;
    };

    void OnCloseClicked();
    void OnLearnMoreClicked();
    void ShowTime(float seconds);

    std::vector<Shape> Shapes;
    Handle<SceneObject> CloseButton;
    Handle<TextLabel> Countdown;
    Handle<RectTransform> ProgressFill;
    Handle<RectTransform> PlayChip;
    Handle<AudioSource> Sound;
    AudioClipPtr Chime;
    int ShownCountdown = -1; // the whole seconds the countdown label shows; -1 none yet
    bool bEndShown = false;
};
} // namespace tessel::sdk

#pragma once
// Press feedback for a button: it shrinks while pressed and springs back, slightly past
// its size, when released; sliding off it while pressed, however far, settles it back in
// 0.1 s, and the release then shows nothing. All three
// animations run in real time (buttons answer behind a frozen game too).
// Settings are per button in the scene; the fields keep the names the scenes use.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IPointerHandler.h"

#include <glm/glm.hpp>

namespace tessel::game
{
class ButtonAnimation : public Component, public IPointerHandler
{
public:
    float pressScalePerc = 0.95f;     // pressed size, as a factor of the rest scale
    float pressDurationSec = 0.2f;    // seconds to reach the pressed size
    float releaseScalePerc = 1.03f;   // overshoot on release, as a factor of the rest scale
    float releaseDurationSec = 0.3f;  // seconds of the whole release animation
    bool bSetStartScale = false;      // use startScale as the rest scale
    glm::vec3 startScale{0.0f};
    Handle<Transform> transformToScale; // the object scaled; this component's own when unset
    bool isScaleUp = true;              // whether the release animation runs

    glm::vec3 _startScale{1.0f}; // the rest scale in use
    Tween _currentTween;         // the running press or release animation, or none
    bool _isDown = false;        // pressed, and not released or left since
    bool _isTweeningInProgress = false;

    ButtonAnimation() = default;
    // Copies the settings and the rest scale; a copy has no animation running.
    ButtonAnimation(const ButtonAnimation& other);

    void Awake() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(transformToScale); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnDestroy() override;

    void SetStartScale(const glm::vec3& scale) { _startScale = scale; }
    // Shrinks toward `scale` over pressDurationSec.
    void RunDownAnimation(const glm::vec3& scale);
    // With isScaleUpParam: grows to scale × releaseScalePerc, then settles at `scale`, over
    // releaseDurationSec in all. Without: only stops the running animation.
    void RunUpAnimation(bool isScaleUpParam, const glm::vec3& scale);

protected:
    virtual void PointerDown();
    virtual void PointerUp();

private:
    Transform& Target();
    void Track(Tween tween);
};
} // namespace tessel::game

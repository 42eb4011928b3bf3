#include "game/ui/ButtonAnimation.h"

#include "engine/tween/Tweens.h"

namespace tessel::game
{
namespace
{
constexpr float ExitSettleSeconds = 0.1f;
constexpr float SameScaleEpsilon = 1e-5f;
} // namespace

// _currentTween and _isDown keep their defaults: with a copied tween, the copy could kill the
// original's animation.
ButtonAnimation::ButtonAnimation(const ButtonAnimation& other)
    : Component(other), IPointerHandler(other), pressScalePerc(other.pressScalePerc),
      pressDurationSec(other.pressDurationSec), releaseScalePerc(other.releaseScalePerc),
      releaseDurationSec(other.releaseDurationSec), bSetStartScale(other.bSetStartScale), startScale(other.startScale),
      transformToScale(other.transformToScale), isScaleUp(other.isScaleUp), _startScale(other._startScale)
{
}

Transform& ButtonAnimation::Target()
{
    // Looked up on first use and then kept, so an unset handle ends up on this component's own
    // transform.
    if (!transformToScale)
    {
        transformToScale = Handle<Transform>(&GetTransform());
    }
    return *transformToScale;
}

void ButtonAnimation::Awake()
{
    Transform& target = Target();
    _startScale = bSetStartScale ? startScale : target.GetLocalScale();
}

void ButtonAnimation::Track(Tween tween)
{
    _currentTween = tween;
    _isTweeningInProgress = true;
    // The tween is killed when this component goes (OnDestroy), so `this` is alive here.
    tween.OnComplete([this] {
        // Dropping the finished tween leaves the next Kill only an empty one to act on.
        _currentTween = Tween();
        _isTweeningInProgress = false;
    });
}

void ButtonAnimation::OnPointerDown(const PointerEventData&)
{
    _isDown = true;
    PointerDown();
}

void ButtonAnimation::OnPointerUp(const PointerEventData&)
{
    if (!_isDown)
    {
        return;
    }
    _isDown = false;
    PointerUp();
}

// With a rest scale of 1 and the default factor, the press ends at 0.95.
void ButtonAnimation::PointerDown() { RunDownAnimation(_startScale * pressScalePerc); }

void ButtonAnimation::PointerUp() { RunUpAnimation(isScaleUp, _startScale); }

void ButtonAnimation::RunDownAnimation(const glm::vec3& scale)
{
    _currentTween.Kill();
    Track(Tweens::ScaleTo(Target(), scale, pressDurationSec).SetRealTime());
}

void ButtonAnimation::RunUpAnimation(bool isScaleUpParam, const glm::vec3& scale)
{
    _currentTween.Kill();
    if (!isScaleUpParam)
    {
        _currentTween = Tween();
        _isTweeningInProgress = false;
        return;
    }
    Transform& target = Target();
    // With the defaults and a rest scale of 1, it grows to 1.03 in 0.18 s, then settles at 1 in
    // 0.12 s.
    Sequence sequence = Tweens::NewSequence(&target)
                            .Append(Tweens::ScaleTo(target, scale * releaseScalePerc, releaseDurationSec * 0.6f))
                            .Append(Tweens::ScaleTo(target, scale, releaseDurationSec * 0.4f))
                            .SetRealTime();
    // Storing the whole sequence lets a new press stop both steps at once.
    _currentTween = sequence;
    _isTweeningInProgress = true;
    sequence.OnComplete([this] {
        _currentTween = Tween();
        _isTweeningInProgress = false;
    });
}

void ButtonAnimation::OnPointerExit(const PointerEventData&)
{
    // The pointer system's drag flag only says that the pointer has gone 10 px from where
    // it pressed, which a slide off any button does past that distance from its edge; no
    // element of the game takes a press over as a drag (nothing scrolls). Returning early
    // for it left such a press shrunk until the release, which then sprang it back.
    if (!_isDown)
    {
        return;
    }
    Transform& target = Target();
    const glm::vec3 scale = target.GetLocalScale();
    const glm::vec2 offset(scale.x - _startScale.x, scale.y - _startScale.y);
    if (glm::dot(offset, offset) < SameScaleEpsilon * SameScaleEpsilon)
    {
        return;
    }
    _isDown = false;
    _currentTween.Kill();
    // Real time like the press: behind a frozen game (a panel's buttons) a game-time tween
    // would leave the button shrunk until the panel closed, since no release follows.
    Track(Tweens::ScaleTo(target, _startScale, ExitSettleSeconds).SetRealTime());
}

void ButtonAnimation::OnDestroy()
{
    _currentTween.Kill();
    _currentTween = Tween();
    _isTweeningInProgress = false;
}
} // namespace tessel::game

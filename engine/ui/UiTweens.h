#pragma once
// Tweens of UI values: a rect's anchored position, a graphic's colour alpha and a canvas
// group's alpha. Same contract as Tweens (game time by default, OutQuad, kill by target).
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace tessel
{
struct AnchoredPositionProperty
{
    using TargetType = RectTransform;
    using ValueType = glm::vec2;
    static glm::vec2 Get(const RectTransform& rect) { return rect.AnchoredPosition; }
    static void Set(RectTransform& rect, const glm::vec2& position) { rect.AnchoredPosition = position; }
};

// The colour's alpha alone; red, green and blue stay as they are.
struct GraphicAlphaProperty
{
    using TargetType = Graphic;
    using ValueType = float;
    static float Get(const Graphic& graphic) { return graphic.Color.a; }
    static void Set(Graphic& graphic, float alpha) { graphic.Color.a = alpha; }
};

struct CanvasGroupAlphaProperty
{
    using TargetType = CanvasGroup;
    using ValueType = float;
    static float Get(const CanvasGroup& group) { return group.Alpha; }
    static void Set(CanvasGroup& group, float alpha) { group.Alpha = alpha; }
};

class UiTweens
{
public:
    static Tween AnchorPosTo(RectTransform& rect, const glm::vec2& position, float duration)
    {
        return Tweens::To<AnchoredPositionProperty>(rect, position, duration);
    }
    static Tween FadeTo(Graphic& graphic, float alpha, float duration)
    {
        return Tweens::To<GraphicAlphaProperty>(graphic, alpha, duration);
    }
    static Tween FadeTo(CanvasGroup& group, float alpha, float duration)
    {
        return Tweens::To<CanvasGroupAlphaProperty>(group, alpha, duration);
    }
};
} // namespace tessel

/*
 * Runs three UI tweens side by side, one on real time and two on scaled time, first with the time
 * scale at 0 and then at 1, to show that each follows its own clock and stops exactly at its end
 * value.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(UiTweens, AnchoredPositionAndAlphasReachTheirEndsOnTheirClocks)
{
    Engine engine;
    SceneObject& object = engine.CreateObject("Panel");
    RectTransform* rect = object.AddComponent<RectTransform>();
    Image* image = object.AddComponent<Image>();
    CanvasGroup* group = object.AddComponent<CanvasGroup>();
    image->Color = {0.2f, 0.4f, 0.6f, 0.0f};

    bool bFaded = false;
    UiTweens::AnchorPosTo(*rect, {0.0f, -300.0f}, 0.5f);
    UiTweens::FadeTo(*image, 0.82f, 0.3f).SetRealTime().OnComplete([&] { bFaded = true; });
    UiTweens::FadeTo(*group, 0.0f, 0.4f);

    Time::SetTimeScale(0.0f); // only the real-time fade runs
    // 20 × 0.05 = 1 s of real time, well past the fade's 0.3 s.
    engine.RunFrames(20, 0.05f);
    EXPECT_TRUE(bFaded);
    EXPECT_FLOAT_EQ(image->Color.a, 0.82f);
    EXPECT_FLOAT_EQ(image->Color.r, 0.2f);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_EQ(rect->AnchoredPosition, glm::vec2(0.0f));

    Time::SetTimeScale(1.0f);
    // 0.6 s of scaled time covers both the 0.4 s and the 0.5 s tween.
    engine.RunFrames(12, 0.05f);
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    EXPECT_EQ(rect->AnchoredPosition, glm::vec2(0.0f, -300.0f));
    // Nothing left to kill: finished tweens are gone.
    EXPECT_EQ(Tweens::Kill(*rect), 0);
}

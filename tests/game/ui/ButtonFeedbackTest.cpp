/*
 * Sends touches to a button, steps the engine in frames of 1/60 s and checks how the components on
 * it answer: the scale animation, the pause of an attention animation, the click sound and the two
 * click listeners. The shared fixture puts a ButtonAnimation on one image, and a derived fixture
 * adds a NeedClickButton that refers to it. Two clocks matter: the scale animation runs on real
 * time, while the resume delay and the double-click delay run on game time. Several tests set the
 * time scale to zero to tell them apart, and the fixture's destructor sets it back.
 */
#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/ClickListener.h"
#include "game/ui/DoubleClickListener.h"
#include "game/ui/NeedClickButton.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "tests/game/framework/TestSoundManager.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tessel;
using namespace tessel::game;
using tessel::testing::UiFixture;

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// The button sits at (100, 100) on the canvas, 200 × 100 units (pixels here).
struct ButtonFeedbackTest : UiFixture
{
    Image* Face = nullptr;
    ButtonAnimation* Animation = nullptr;

    ButtonFeedbackTest()
    {
        Face = &AddImage(*Root, "Button", {100, 100}, {200, 100});
        Animation = Face->GetSceneObject().AddComponent<ButtonAnimation>();
    }
    // The time scale is global, so a test that froze the game would otherwise leave it frozen for
    // the next one.
    ~ButtonFeedbackTest() override { Time::SetTimeScale(1.0f); }

    float ScaleX() const { return Face->GetTransform().GetLocalScale().x; }
    // Runs frames for `seconds`, returning the smallest and largest x scale seen.
    std::pair<float, float> Watch(float seconds)
    {
        // The scale before the first frame counts too, so a jump that happened before the call
        // shows in the range.
        float low = ScaleX();
        float high = ScaleX();
        // Adding 0.5 rounds to the nearest frame count. For 0.2 s the quotient is about 12, and a
        // result of 11.99 would be cut to 11 without it.
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            Step();
            low = std::min(low, ScaleX());
            high = std::max(high, ScaleX());
        }
        return {low, high};
    }
};
} // namespace

TEST_F(ButtonFeedbackTest, AQuickTapOvershootsThenSettlesAtRestInRealTime)
{
    // Frozen game: the animation runs on real time.
    Time::SetTimeScale(0.0f);
    Touch(TouchPhase::Began, {200, 150});
    EXPECT_TRUE(Animation->_isDown);
    EXPECT_TRUE(Animation->_isTweeningInProgress);
    Touch(TouchPhase::Ended, {200, 150});
    EXPECT_FALSE(Animation->_isDown);
    EXPECT_GT(ScaleX(), 0.99f); // the press tween was killed before it got anywhere

    const auto [low, high] = Watch(0.2f);
    EXPECT_GT(low, 0.99f);
    EXPECT_NEAR(high, 1.03f, 1e-3f); // at 0.18 s (the frame carries on into the settling part)
    // Being above 1 here shows that the scale has passed its peak without being back at rest, so
    // the release is still under way.
    EXPECT_GT(ScaleX(), 1.0f);
    EXPECT_TRUE(Animation->_isTweeningInProgress);
    // These 8 frames and the 12 before them make 20, about 0.33 s, which is past the end of the
    // release.
    Watch(0.1f + 2 * Frame); // the release takes 0.3 s in all
    EXPECT_EQ(Face->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Animation->_isTweeningInProgress);
}

TEST_F(ButtonFeedbackTest, HoldingShrinksToThePressedSize)
{
    Touch(TouchPhase::Began, {200, 150});
    // In 15 frames the press tween runs to its end. The tweening flag then drops while the down
    // flag stays, as the finger is still on the button.
    Watch(0.25f);
    EXPECT_EQ(Face->GetTransform().GetLocalScale(), glm::vec3(0.95f));
    EXPECT_FALSE(Animation->_isTweeningInProgress);
    EXPECT_TRUE(Animation->_isDown);
}

TEST_F(ButtonFeedbackTest, SlidingOffSettlesAtRestAndTheReleaseShowsNothingHoweverFarThePointerGoes)
{
    // From the press point, the pointer leaves the button (x 100 to 300) by a few pixels or
    // far past the pointer system's 10 px drag distance, on either side.
    struct Slide
    {
        glm::vec2 Press;
        glm::vec2 Off;
    };
    // The first slide moves 6 px, below the drag distance, and the next two 110 and 130 px. The
    // last keeps its x and leaves over the y edge, from 195 to 320.
    const Slide slides[] = {{{101, 150}, {95, 150}}, {{290, 150}, {400, 150}}, {{150, 150}, {20, 150}},
                            {{200, 195}, {200, 320}}};
    for (const Slide& slide : slides)
    {
        SCOPED_TRACE(slide.Off.x);
        Touch(TouchPhase::Began, slide.Press);
        Watch(0.1f);
        // The press must have visibly shrunk the button first, because leaving at rest scale is
        // ignored and the rest of the case would then prove nothing.
        ASSERT_LT(ScaleX(), 0.99f);
        Touch(TouchPhase::Moved, slide.Off);
        EXPECT_FALSE(Animation->_isDown);
        Watch(0.1f + 2 * Frame);
        EXPECT_EQ(Face->GetTransform().GetLocalScale(), glm::vec3(1.0f));
        EXPECT_FALSE(Animation->_isTweeningInProgress);
        Touch(TouchPhase::Ended, slide.Off);
        // The pointer's exit has already played the way back to rest, so the later lift must not
        // start a second animation.
        EXPECT_FALSE(Tweens::IsTweening(Face->GetTransform()));
        // Equal low and high values of exactly 1 mean that the scale did not move in any of the 18
        // frames.
        EXPECT_EQ(Watch(0.3f), std::make_pair(1.0f, 1.0f));
    }
}

TEST_F(ButtonFeedbackTest, SlidingOffBehindAFrozenGameStillSettlesAtRest)
{
    // A panel's button while the game is frozen: nothing but real time runs.
    Time::SetTimeScale(0.0f);
    Touch(TouchPhase::Began, {101, 150});
    Watch(0.1f);
    ASSERT_LT(ScaleX(), 0.99f);
    Touch(TouchPhase::Moved, {95, 150});
    Watch(0.1f + 2 * Frame);
    EXPECT_EQ(Face->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Animation->_isTweeningInProgress);
}

TEST_F(ButtonFeedbackTest, LeavingAtRestScaleChangesNothing)
{
    Touch(TouchPhase::Began, {101, 150});
    // The press tween has not moved yet when the pointer leaves in the next frame.
    Touch(TouchPhase::Moved, {95, 150});
    // The exit is ignored while the scale is still at rest, so the flag set by the press stays up.
    EXPECT_TRUE(Animation->_isDown);
}

TEST_F(ButtonFeedbackTest, AGivenRestScaleAndAnotherTargetAreUsed)
{
    SceneObject& icon = TestEngine.CreateObject("Icon");
    // The icon's own scale differs from the given rest scale on purpose: 95 % of 2 is 1.9, whereas
    // resting on the icon's own 3 would give 2.85.
    icon.GetTransform().SetLocalScale(glm::vec3(3.0f));
    ButtonAnimation* other = AddImage(*Root, "Other", {500, 100}, {200, 100}).GetSceneObject().AddComponent<ButtonAnimation>();
    // Settings are made before the creation step in a scene; here the object is re-woken.
    other->GetSceneObject().SetActive(false);
    other->bSetStartScale = true;
    other->startScale = glm::vec3(2.0f);
    other->transformToScale = &icon.GetTransform();
    other->Awake();
    EXPECT_EQ(other->_startScale, glm::vec3(2.0f));
    other->GetSceneObject().SetActive(true);
    Touch(TouchPhase::Began, {600, 150});
    Watch(0.25f);
    EXPECT_EQ(icon.GetTransform().GetLocalScale(), glm::vec3(1.9f));
    // ScaleX reads the fixture's first button, which was not touched and must not react to a press
    // on the other one.
    EXPECT_EQ(ScaleX(), 1.0f);
}

TEST_F(ButtonFeedbackTest, WithoutScaleUpTheReleaseOnlyStopsThePress)
{
    Animation->isScaleUp = false;
    Touch(TouchPhase::Began, {200, 150});
    Watch(0.1f);
    Touch(TouchPhase::Ended, {200, 150});
    // After 0.1 s the press is part of the way to 0.95. The release kills it there, and the scale
    // stays at that value instead of going back to 1.
    const float held = ScaleX();
    EXPECT_LT(held, 1.0f);
    EXPECT_FALSE(Animation->_isTweeningInProgress);
    EXPECT_EQ(Watch(0.3f), std::make_pair(held, held));
}

TEST_F(ButtonFeedbackTest, DestroyingTheButtonMidAnimationStopsIt)
{
    SceneObject& icon = TestEngine.CreateObject("Icon");
    // The scaled object is a separate one that outlives the button, so a tween left running would
    // still be visible on it.
    Animation->transformToScale = &icon.GetTransform();
    Touch(TouchPhase::Began, {200, 150});
    ASSERT_TRUE(Tweens::IsTweening(icon.GetTransform()));
    const glm::vec3 scale = icon.GetTransform().GetLocalScale();
    TestEngine.DestroyImmediate(Face->GetSceneObject());
    EXPECT_FALSE(Tweens::IsTweening(icon.GetTransform()));
    TestEngine.RunFrames(20, Frame);
    EXPECT_EQ(icon.GetTransform().GetLocalScale(), scale);
}

namespace
{
// An empty component is enough to stand for the attention animation, because only its enabled flag
// is switched and checked.
class Blinker : public Component
{
};

struct NeedClickButtonTest : ButtonFeedbackTest
{
    NeedClickButton* Need = nullptr;
    Blinker* Animator = nullptr;
    NeedClickButtonTest()
    {
        Animator = Face->GetSceneObject().AddComponent<Blinker>();
        Need = Face->GetSceneObject().AddComponent<NeedClickButton>();
        Need->ButtonAnimator = Animator;
        Need->ButtonAnimation = Animation;
    }
};
} // namespace

TEST_F(NeedClickButtonTest, ThePressStopsTheAttentionAnimationUntilTheReleaseHasPlayed)
{
    Touch(TouchPhase::Began, {200, 150});
    EXPECT_FALSE(Animator->IsEnabled());
    Touch(TouchPhase::Ended, {200, 150});
    // The two waits, 0.25 s and then 0.1 s, put the resume between 0.25 and 0.35 s after the
    // release, around the animation's 0.3 s.
    TestEngine.RunUntilGameTime(Time::GetTimeAsDouble() + 0.25, Frame);
    EXPECT_FALSE(Animator->IsEnabled());
    TestEngine.RunUntilGameTime(Time::GetTimeAsDouble() + 0.1, Frame);
    EXPECT_TRUE(Animator->IsEnabled());

    // The delay follows the button animation's release length, in game time.
    Animation->releaseDurationSec = 1.0f;
    Tap({200, 150});
    Time::SetTimeScale(0.0f);
    // These 120 frames are 2 s of real time, twice the new delay, yet the resume must not come
    // because game time stands still.
    TestEngine.RunFrames(120, Frame);
    EXPECT_FALSE(Animator->IsEnabled());
    Time::SetTimeScale(1.0f);
    TestEngine.RunUntilGameTime(Time::GetTimeAsDouble() + 1.05, Frame);
    EXPECT_TRUE(Animator->IsEnabled());
}

TEST_F(NeedClickButtonTest, TurningOffForeverCancelsThePendingResumeUntilTheNextPress)
{
    // The tap leaves a resume pending, which would switch the animator back on within the second
    // that follows if it were not cancelled.
    Tap({200, 150});
    Need->TurnOffForever();
    TestEngine.RunUntilGameTime(Time::GetTimeAsDouble() + 1.0, Frame);
    EXPECT_FALSE(Animator->IsEnabled());
    Need->TurnOn();
    EXPECT_TRUE(Animator->IsEnabled());
    Need->TurnOffForever();
    // A new press schedules a resume of its own, so turning off lasts only until the button is
    // next used.
    Tap({200, 150});
    TestEngine.RunUntilGameTime(Time::GetTimeAsDouble() + 0.35, Frame);
    EXPECT_TRUE(Animator->IsEnabled());
}

TEST_F(ButtonFeedbackTest, TheClickSoundPlaysTheUiClickThroughTheSoundManager)
{
    ScopedInMemoryPrefs preferences;
    AudioMixer mixer(44100);
    AudioMixer::SetCurrent(&mixer);
    Face->GetSceneObject().AddComponent<Button>();
    Face->GetSceneObject().AddComponent<ButtonClickSound>();
    Step();
    Tap({200, 150}); // no sound manager: nothing to do

    AudioSource* sfx = &test::StartTestSoundManager(TestEngine, {{TesselSounds::UI_CLICK, "Click"}});
    Tap({200, 150});
    Tap({600, 150}); // beside the button
    // Exactly one clip covers three taps: the one without a manager left nothing behind, the one
    // on the button played, and the one beside it did not.
    ASSERT_EQ(mixer.GetPlayingClips(sfx->GetMixerKey()).size(), 1u);
    EXPECT_EQ(mixer.GetPlayingClips(sfx->GetMixerKey())[0]->GetName(), "Click");
    // The mixer is a local variable, so the global pointer to it has to be cleared before the test
    // returns.
    AudioMixer::SetCurrent(nullptr);
}

TEST_F(ButtonFeedbackTest, AClickListenerReportsClicksOnly)
{
    ClickListener* listener = Face->GetSceneObject().AddComponent<ClickListener>();
    int clicks = 0;
    // The pair of owner and number identifies the subscription; Unsubscribe below needs the same
    // pair to remove it.
    listener->EventOnClick.Subscribe(this, 1, [&clicks] { ++clicks; });
    Tap({200, 150});
    Touch(TouchPhase::Began, {200, 150});
    // The press begins on the button and the release happens beside it, which must not count as a
    // click.
    Touch(TouchPhase::Moved, {600, 150});
    Touch(TouchPhase::Ended, {600, 150});
    EXPECT_EQ(clicks, 1);
    listener->EventOnClick.Unsubscribe(this, 1);
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFeedbackTest, DoubleClicksAreSecondClicksWithinTheDelay)
{
    struct Case
    {
        std::vector<double> Clicks;
        int Want;
    };
    // The limit lies between 0.3 and 0.7 s. With clicks at 0, 0.3, 0.5 and 0.7 the pairs are the
    // first two and the last two, giving 2. With 0, 0.7 and 1.0 the second click comes too late
    // and starts a new pair, which the third completes.
    const Case cases[] = {
        {{0.0, 0.3}, 1},
        {{0.0, 0.7}, 0},
        {{0.0, 0.3, 0.5}, 1}, // the third click starts a new pair
        {{0.0, 0.3, 0.5, 0.7}, 2},
        {{0.0, 0.7, 1.0}, 1},
    };
    for (const Case& c : cases)
    {
        // A fresh listener for each case keeps a first click left waiting by one case from pairing
        // with the next case's click.
        SceneObject& object = TestEngine.CreateObject("Listener");
        DoubleClickListener* listener = object.AddComponent<DoubleClickListener>();
        int events = 0;
        listener->EventDoubleClick.Subscribe(this, 2, [&events] { ++events; });
        const double start = Time::GetTimeAsDouble();
        for (double at : c.Clicks)
        {
            TestEngine.RunUntilGameTime(start + at, 0.05f);
            listener->OnPointerClick(PointerEventData{});
        }
        EXPECT_EQ(events, c.Want) << c.Clicks.size() << " clicks, last at " << c.Clicks.back();
        TestEngine.DestroyImmediate(object);
    }
}

TEST_F(ButtonFeedbackTest, WhileTheGameIsFrozenTwoClicksAnyTimeApartAreADoubleClick)
{
    DoubleClickListener* listener = Face->GetSceneObject().AddComponent<DoubleClickListener>();
    int events = 0;
    listener->EventDoubleClick.Subscribe(this, 3, [&events] { ++events; });
    Time::SetTimeScale(0.0f);
    Tap({200, 150});
    TestEngine.RunFrames(600, Frame); // ten seconds of real time
    Tap({200, 150});
    EXPECT_EQ(events, 1);
    // A completed pair puts the count back to 0 and the delay back to -1, so the next click starts
    // from the beginning.
    EXPECT_EQ(listener->ClickCount, 0);
    EXPECT_EQ(listener->ClickDelayRemained, -1.0f);
}

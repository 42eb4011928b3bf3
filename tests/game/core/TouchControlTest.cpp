// The touch control's drags across changes of CanPlay: which touches aim and launch the
// waiting cube, driven through injected touches as in play.
#include "GameplayFixture.h"

#include "engine/core/Screen.h"

#include <ostream>
#include <string>
#include <vector>

using namespace gameplaytest;

namespace
{
// One frame of a scripted touch sequence: a phase of touch 0 at a point (pixels, y from the
// bottom of a 1080 x 1920 screen), or input switched on or off as a panel does it.
struct Beat
{
    enum class Kind
    {
        Touch,
        InputOn,
        InputOff
    };
    Kind What = Kind::Touch;
    TouchPhase Phase = TouchPhase::Began;
    glm::vec2 At{0.0f};
};

Beat Finger(TouchPhase phase, float x, float y) { return Beat{Beat::Kind::Touch, phase, {x, y}}; }
const Beat InputOn{Beat::Kind::InputOn};
const Beat InputOff{Beat::Kind::InputOff};
constexpr float Lower = 300.0f;
constexpr float Upper = 1500.0f;

struct Case
{
    const char* Name;
    std::vector<Beat> Beats;
    long long Launches;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class TouchControlTest : public GameplayTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        Screen::SetSize(1080, 1920);
        SceneOptions options;
        options.bWithSession = true;
        LoadScene(options);
        for (int i = 0; i < 600 && !Touch->CanPlay; ++i)
        {
            TheEngine.Step(Frame);
        }
        ASSERT_TRUE(Touch->CanPlay);
    }
    void TearDown() override { Screen::ResetToDefault(); }

    void Play(const std::vector<Beat>& beats)
    {
        for (const Beat& beat : beats)
        {
            if (beat.What == Beat::Kind::Touch)
            {
                TouchInput.InjectTouch(0, beat.Phase, beat.At);
            }
            else
            {
                Mode->SetTouchControlEnabled(beat.What == Beat::Kind::InputOn);
            }
            TheEngine.Step(Frame);
        }
    }
};

const Case Cases[] = {
    {"UpperHalfTouchAfterADragReleasedWhileInputWasOff",
     {Finger(TouchPhase::Began, 540, Lower), Finger(TouchPhase::Moved, 700, Lower), InputOff,
      Finger(TouchPhase::Ended, 700, Lower), InputOn, Finger(TouchPhase::Began, 540, Upper),
      Finger(TouchPhase::Moved, 900, Lower), Finger(TouchPhase::Ended, 900, Lower)},
     0},
    {"DragReleasedWhileInputWasOff",
     {Finger(TouchPhase::Began, 540, Lower), Finger(TouchPhase::Moved, 700, Lower), InputOff,
      Finger(TouchPhase::Ended, 700, Lower), InputOn, Finger(TouchPhase::Began, 540, Upper),
      Finger(TouchPhase::Ended, 540, Upper)},
     0},
    {"DragThatWaitsWhileInputIsOffGoesOnWhenItIsBack",
     {Finger(TouchPhase::Began, 540, Lower), InputOff, Finger(TouchPhase::Moved, 700, Lower), InputOn,
      Finger(TouchPhase::Moved, 800, Lower), Finger(TouchPhase::Ended, 800, Lower)},
     1},
    {"TouchBegunWhileInputWasOff",
     {InputOff, Finger(TouchPhase::Began, 540, Lower), InputOn, Finger(TouchPhase::Moved, 800, Lower),
      Finger(TouchPhase::Ended, 800, Lower)},
     0},
    {"UpperHalfTouch",
     {Finger(TouchPhase::Began, 540, Upper), Finger(TouchPhase::Moved, 800, Lower), Finger(TouchPhase::Ended, 800, Lower)},
     0},
    {"DragBegunInTheLowerHalf", {Finger(TouchPhase::Began, 540, Lower), Finger(TouchPhase::Ended, 800, Lower)}, 1},
};
} // namespace

// Only a drag begun in the lower half while input is on aims and launches.
TEST_P(TouchControlTest, LaunchesOnlyADragBegunInTheLowerHalfWhileInputIsOn)
{
    const Case& c = GetParam();
    CObject* loaded = Mode->LoadedCObject.Get();
    ASSERT_NE(loaded, nullptr);
    Play(c.Beats);
    EXPECT_EQ(Mode->GetPlayStats().Launches, c.Launches);
    EXPECT_EQ(loaded->bIsLoaded, c.Launches == 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, TouchControlTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

// Which of the game's sounds the launch and each kind of contact start, heard through a
// running sound manager that has one clip per sound type, named after the type.
#include "GameplayFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "game/framework/SoundManager.h"
#include "game/framework/TesselSounds.h"
#include "tests/game/framework/TestSoundManager.h"

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace gameplaytest;

namespace
{
const std::array<const char*, 6> TypeNames{"UI_CLICK", "LAUNCH", "SIMPLE_HIT", "SUCCESS_HIT", "DOUBLER", "BOMB"};

class GameSoundsTest : public GameplayTest
{
protected:
    GameSoundsTest()
    {
        Random::Global().Seed(515);
        AudioMixer::SetCurrent(&Mixer);
    }
    ~GameSoundsTest() override
    {
        AudioMixer::SetCurrent(nullptr);
        Screen::ResetToDefault();
    }

    // A sound manager kept across loads and set up as the start-up does it.
    void StartSounds()
    {
        std::vector<std::pair<std::int32_t, std::string>> clips;
        for (std::size_t type = 0; type < TypeNames.size(); ++type)
        {
            clips.emplace_back(static_cast<std::int32_t>(type), TypeNames[type]);
        }
        Sfx = &test::StartTestSoundManager(TheEngine, clips, true);
    }

    // The sounds started so far, oldest first (nothing is rendered, so none ends).
    std::vector<std::string> Heard() const
    {
        std::vector<std::string> names;
        for (const AudioClipPtr& clip : Mixer.GetPlayingClips(Sfx->GetMixerKey()))
        {
            names.push_back(clip->GetName());
        }
        return names;
    }

    AudioMixer Mixer{44100};
    AudioSource* Sfx = nullptr;
};

struct ContactCase
{
    const char* Name;
    std::function<void(GameSoundsTest&)> Place;
    std::vector<std::string> Heard;
};

std::ostream& operator<<(std::ostream& out, const ContactCase& c) { return out << c.Name; }

class GameSoundsContactTest : public GameSoundsTest, public ::testing::WithParamInterface<ContactCase>
{
public:
    using GameplayTest::PlaceCube;
    using GameplayTest::PlacePerk;
};
} // namespace

TEST_P(GameSoundsContactTest, EachContactPlaysItsSound)
{
    StartSounds();
    LoadScene();
    GetParam().Place(*this);
    RunSteps(60);
    EXPECT_EQ(Heard(), GetParam().Heard);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, GameSoundsContactTest,
    ::testing::Values(
        // The merge and the score it adds ask for the success sound in one step: it plays once.
        ContactCase{"Merge",
                    [](GameSoundsTest& fixture) {
                        auto& test = static_cast<GameSoundsContactTest&>(fixture);
                        test.PlaceCube(3, {0.0f, 0.0f, 6.0f});
                        test.PlaceCube(3, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 12.0f});
                    },
                    {"SUCCESS_HIT"}},
        ContactCase{"LaunchedCubeKnocksAnother",
                    [](GameSoundsTest& fixture) {
                        auto& test = static_cast<GameSoundsContactTest&>(fixture);
                        test.PlaceCube(2, {0.0f, 0.0f, 6.0f});
                        test.PlaceCube(3, {0.0f, 0.0f, 2.0f}).OnInputEnded({0.0f, 0.0f, 10.0f});
                    },
                    {"SIMPLE_HIT"}},
        ContactCase{"LaunchedCubeReachesTheFarWall",
                    [](GameSoundsTest& fixture) {
                        static_cast<GameSoundsContactTest&>(fixture).PlaceCube(2, {0.0f, 0.0f, 14.0f}).OnInputEnded(
                            {0.0f, 0.0f, 15.0f});
                    },
                    {"SIMPLE_HIT"}},
        // Only a cube's first contact after its launch knocks.
        ContactCase{"PushedCubeKnocksSilently",
                    [](GameSoundsTest& fixture) {
                        auto& test = static_cast<GameSoundsContactTest&>(fixture);
                        test.PlaceCube(2, {0.0f, 0.0f, 6.0f});
                        test.PlaceCube(3, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 10.0f});
                    },
                    {}},
        ContactCase{"Bomb",
                    [](GameSoundsTest& fixture) {
                        auto& test = static_cast<GameSoundsContactTest&>(fixture);
                        test.PlaceCube(5, {0.0f, 0.0f, 8.0f});
                        test.PlacePerk(true, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 15.0f});
                    },
                    {"BOMB"}},
        // The doubled cube adds its new number to the score, which plays the success sound.
        ContactCase{"Doubler",
                    [](GameSoundsTest& fixture) {
                        auto& test = static_cast<GameSoundsContactTest&>(fixture);
                        test.PlaceCube(5, {0.0f, 0.0f, 8.0f});
                        test.PlacePerk(false, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 15.0f});
                    },
                    {"SUCCESS_HIT", "DOUBLER"}},
        ContactCase{"PerkReachesTheFarWallSilently",
                    [](GameSoundsTest& fixture) {
                        static_cast<GameSoundsContactTest&>(fixture).PlacePerk(true, {0.0f, 0.0f, 15.0f},
                                                                         {0.0f, 0.0f, 15.0f});
                    },
                    {}}),
    [](const ::testing::TestParamInfo<ContactCase>& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(GameSoundsTest, EveryLaunchSoundsAndTheFlightEndsWithOneKnock)
{
    Screen::SetSize(1080, 1920);
    StartSounds();
    SceneOptions options;
    options.bWithSession = true;
    LoadScene(options);
    Mode = GameMode::I();
    Touch = Mode->TouchControl.Get();
    auto waitUntilReady = [this] {
        for (int i = 0; i < 600 && !Touch->CanPlay; ++i)
        {
            TheEngine.Step(Frame);
        }
        ASSERT_TRUE(Touch->CanPlay);
    };
    // A drag from the lower middle of the screen, straight up the lane between the start cubes.
    auto swipe = [this] {
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended})
        {
            TouchInput.InjectTouch(0, phase, {540.0f, 300.0f});
            TheEngine.Step(Frame);
        }
    };

    waitUntilReady();
    EXPECT_TRUE(Heard().empty()) << "the start layout drops without a sound";
    swipe();
    EXPECT_EQ(Heard(), std::vector<std::string>{"LAUNCH"});
    RunSeconds(2.0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"LAUNCH", "SIMPLE_HIT"})) << "the far wall";

    waitUntilReady();
    Mode->OnPerkClick(true);
    swipe();
    RunSeconds(2.0);
    // The bomb launches with the same sound and goes off on the first cube, which lies at
    // the far wall.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"LAUNCH", "SIMPLE_HIT", "LAUNCH", "BOMB"}));
    EXPECT_EQ(Mode->UserBombs(), 0);
}

// A big merge right after a launch cancels the launch's next-cube routine (the reward
// panel's routine replaces it); when play is given back, the next cube must come even
// when the launched cube was stopped short near the launch spot by a crowded field.
#include "GameplayFixture.h"

#include "engine/core/Screen.h"

using namespace gameplaytest;

namespace
{
class NextCubeAfterBigMerge : public GameplayTest
{
protected:
    void SetUp() override
    {
        Screen::SetSize(1080, 1920);
        SceneOptions options;
        options.bWithSession = true;
        LoadScene(options);
        Mode = GameMode::I();
        Touch = Mode->TouchControl.Get();
        for (int i = 0; i < 600 && !Touch->CanPlay; ++i)
        {
            TheEngine.Step(Frame);
        }
        ASSERT_TRUE(Touch->CanPlay);
        // A device that has rated: big cubes earn the reward panel's routine at once.
        Mode->bIsRated = true;
        Mode->bIsEverRated = true;
    }
    void TearDown() override { Screen::ResetToDefault(); }
};
} // namespace

TEST_F(NextCubeAfterBigMerge, TheNextCubeComesWhereverTheLaunchedCubeStopped)
{
    struct Case
    {
        const char* Name;
        float StoppedAtZ; // where the launched cube is held when the big merge happens
    };
    const Case cases[] = {{"short of the restore line", 2.0f}, {"past it", 6.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < 600 && !(Touch->CanPlay && Mode->LoadedCObject && Mode->LoadedCObject->bIsLoaded); ++i)
        {
            TheEngine.Step(Frame);
        }
        CObject* launched = Mode->LoadedCObject.Get();
        ASSERT_NE(launched, nullptr);
        ASSERT_TRUE(launched->bIsLoaded);
        Mode->OnInputEnded();
        ASSERT_FALSE(launched->bIsLoaded);
        // Held where the field stopped it, then a big merge before the next cube is due.
        launched->RB->SetKinematic(true);
        launched->GetTransform().SetLocalPosition({0.0f, 0.0f, c.StoppedAtZ});
        Mode->SetMaxNumber(GameMode::BigPowMin);

        RunSeconds(1.0); // the routine's 0.4 s, no panel to open, play given back, 0.45 s
        const CObject* next = Mode->LoadedCObject.Get();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, launched);
        EXPECT_TRUE(next->bIsLoaded);
        EXPECT_TRUE(Touch->CanPlay);
        launched->DestroyThisObject(false);
    }
}

/*
 * Checks how a window turns SDL events into touches, screen size, fullscreen and quit state, using
 * a hidden 80 by 120 window. The fixture opens the window and builds an Input on its engine; a
 * test then hands events straight to HandleEvent or lets PumpEvents take them from SDL's queue.
 * Touches are read after an engine step, through NextFrame, as short text. Screen is static state
 * shared by all tests here, so it is put back to its default at the end of each one.
 */
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "tests/engine/platform/OffscreenWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tessel;

namespace
{
// Expected touch positions are worked out from these two numbers, and unequal sides make a swapped
// width and height show up.
constexpr int WindowWidth = 80;
constexpr int WindowHeight = 120;

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        TheWindow = test::OpenOffscreenWindow(WindowWidth, WindowHeight, reason);
        if (!TheWindow)
        {
            // Returns from SetUp, so the test body does not run and TheInput stays null. TearDown
            // still runs, and resetting an empty pointer does nothing.
            GTEST_SKIP() << reason;
        }
        TheInput = std::make_unique<Input>(TheEngine);
    }
    void TearDown() override
    {
        // Input is handed to the window's event handling and is built on the engine, so it goes
        // first, while both still exist.
        TheInput.reset();
        TheWindow.reset();
        Screen::ResetToDefault();
    }

    void Feed(const SDL_Event& event)
    {
        TheWindow->HandleEvent(event, TheInput.get());
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union and motion and button events lay out their fields differently, so
        // the coordinates must go into the member that matches the type. For a motion event the
        // button argument is not used.
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        }
        else
        {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        return event;
    }
    // SDL gives finger positions as fractions of the window from the top left: (0.25, 0.5) in 80
    // by 120 becomes the touch position (20, 60).
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    // The touches of the next frame, as "id:phase@x,y" words.
    std::string NextFrame()
    {
        // The step comes first, so each call moves time on by one frame: a touch that Began turns
        // Stationary in the next call if nothing moves it, and one that Ended is gone.
        TheEngine.Step(1.0f / 60.0f);
        std::string text;
        for (int i = 0; i < TheInput->TouchCount(); ++i)
        {
            const Touch& touch = TheInput->GetTouch(i);
            // Touches stay in the order Input lists them, and the casts drop any fraction of a
            // pixel.
            text += (text.empty() ? "" : " ") + std::to_string(touch.Id) + ":" + ToString(touch.Phase) + "@" +
                    std::to_string(static_cast<int>(touch.Position.x)) + "," +
                    std::to_string(static_cast<int>(touch.Position.y));
        }
        return text;
    }

    // Declared first and so destroyed last, after the Input that was built on it.
    Engine TheEngine;
    std::unique_ptr<Window> TheWindow;
    std::unique_ptr<Input> TheInput;
};
} // namespace

TEST_F(WindowTest, ScreenIsTheDrawableAndAllOfItIsSafe)
{
    EXPECT_EQ(TheWindow->DrawableWidth(), WindowWidth);
    EXPECT_EQ(TheWindow->DrawableHeight(), WindowHeight);
    EXPECT_EQ(Screen::Width(), WindowWidth);
    EXPECT_EQ(Screen::Height(), WindowHeight);
    EXPECT_EQ(Screen::SafeArea(), (PixelRect{0, 0, float(WindowWidth), float(WindowHeight)}));
    EXPECT_FALSE(TheWindow->ContextDescription().empty());
}

TEST_F(WindowTest, LeftMouseButtonIsTheMouseTouchWithYFromTheBottom)
{
    struct Step
    {
        SDL_Event Event;
        const char* Expected; // the touches of the frame after the event
    };
    // The steps share one Input, so each expected text depends on the events before it. SDL counts
    // y from the top and touches count from the bottom: 20 becomes 120 - 20 = 100, and 120 becomes
    // 0.
    const Step steps[] = {
        {Mouse(SDL_MOUSEMOTION, 5, 5), ""}, // hovering is no touch
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), ""},
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), "0:Began@10,100"},
        {Mouse(SDL_MOUSEMOTION, 30, 0), "0:Moved@30,120"},
        {Mouse(SDL_MOUSEMOTION, 30, 0, 0, SDL_TOUCH_MOUSEID), "0:Stationary@30,120"}, // made from a touch
        {Mouse(SDL_MOUSEBUTTONUP, 40, 120), "0:Ended@40,0"},
        {Mouse(SDL_MOUSEMOTION, 50, 50), ""},
    };
    for (const Step& step : steps)
    {
        Feed(step.Event);
        EXPECT_EQ(NextFrame(), step.Expected);
    }
}

TEST_F(WindowTest, FingersBecomeTouchesWithSmallIds)
{
    struct Step
    {
        SDL_Event Event;
        const char* Expected;
    };
    // Fingers 9001 and 42 get ids 1 and 2. Once 9001 has lifted, finger 77 takes id 1 but is
    // listed last, so the list follows arrival and not id. Motion of a finger that never went down
    // adds no touch.
    const Step steps[] = {
        {Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f), "1:Began@20,60"},
        {Finger(SDL_FINGERDOWN, 42, 0.5f, 0.0f), "1:Stationary@20,60 2:Began@40,120"},
        {Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f), "1:Moved@40,30 2:Stationary@40,120"},
        {Finger(SDL_FINGERUP, 9001, 0.5f, 0.75f), "1:Ended@40,30 2:Stationary@40,120"},
        // The freed id is given again.
        {Finger(SDL_FINGERDOWN, 77, 1.0f, 1.0f), "2:Stationary@40,120 1:Began@80,0"},
        // Touches SDL makes from the mouse are not a second touch.
        {Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), "2:Stationary@40,120 1:Stationary@80,0"},
        {Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f), "2:Stationary@40,120 1:Stationary@80,0"},
    };
    for (const Step& step : steps)
    {
        Feed(step.Event);
        EXPECT_EQ(NextFrame(), step.Expected);
    }
}

TEST_F(WindowTest, CloseAndQuitEventsRaiseTheQuitFlag)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& event : {close, quit})
    {
        std::string reason;
        // The quit flag stays up from the previous event, so each event needs a fresh window.
        // Without this reset the assignment would open the new window while the old one still
        // exists.
        TheWindow.reset();
        TheWindow = test::OpenOffscreenWindow(WindowWidth, WindowHeight, reason);
        ASSERT_TRUE(TheWindow) << reason;
        EXPECT_FALSE(TheWindow->IsQuitRequested());
        // Elements of the braced list are const and SDL_PushEvent takes a pointer to non-const,
        // hence the copy. SDL copies the event into its queue.
        SDL_Event queued = event;
        SDL_PushEvent(&queued);
        TheWindow->PumpEvents(TheInput.get());
        EXPECT_TRUE(TheWindow->IsQuitRequested());
    }
}

TEST_F(WindowTest, ResizeSetsTheScreenSize)
{
    // Reaches the SDL window through the GL context that is current, which is the one opened in
    // SetUp. The new size is looked at after PumpEvents.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 200, 100);
    TheWindow->PumpEvents(TheInput.get());
    EXPECT_EQ(TheWindow->DrawableWidth(), 200);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 100);
    EXPECT_EQ(Screen::SafeArea(), (PixelRect{0, 0, 200, 100}));
    // Mouse positions follow the new size.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 150, 25));
    // 100 - 25 = 75; flipping with the old height of 120 would give 95.
    EXPECT_EQ(NextFrame(), "0:Began@150,75");
}

TEST_F(WindowTest, F11TogglesFullscreen)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    EXPECT_FALSE(TheWindow->IsFullscreen());
    Feed(key);
    EXPECT_TRUE(TheWindow->IsFullscreen());
    key.key.repeat = 1; // a held key does not flip it back and forth
    Feed(key);
    EXPECT_TRUE(TheWindow->IsFullscreen());
    key.key.repeat = 0;
    Feed(key);
    EXPECT_FALSE(TheWindow->IsFullscreen());
}

// Runs without the fixture, since it needs Open to fail and wants no window of its own.
TEST(WindowOpen, WithoutADisplayItFailsWithAReason)
{
    // The x11 driver with no X server to talk to.
    const char* display = std::getenv("DISPLAY");
    // Copied before setenv is called, which may invalidate the pointer from getenv. Afterwards the
    // pointer is only tested for null, to tell whether to restore the variable or unset it.
    const std::string savedDisplay = display ? display : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":9999", 1);
    std::string error;
    WindowError kind = WindowError::None;
    EXPECT_EQ(Window::Open(WindowOptions{}, error, &kind), nullptr);
    EXPECT_EQ(kind, WindowError::NoDisplay);
    // Only the start of the message is compared, because the rest is SDL's own wording.
    EXPECT_NE(error.find("no display available (SDL: "), std::string::npos) << error;
    if (display)
    {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    else
    {
        unsetenv("DISPLAY");
    }
    Screen::ResetToDefault();
}

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/picture/picture.h"
#include "engine/render/camera.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/frame_loop.h"
#include "engine/window/window.h"
#include "support/engine_test.h"
#include "support/program_output.h"
#include "support/virtual_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Velder;

namespace {

class WindowTest : public Testing::EngineTest {
protected:
    /// Makes the window, says whether the driver keeps its picture after a swap, and checks that after each change the
    /// window shows what a frame drawn whole would. A process makes its windows one way: SDL keeps the first way's
    /// library.
    void ExpectEachChangeShownAsAWholeFrameWouldShowIt(bool keeps) {
        const Testing::VirtualDisplay display;
        display.Use();
        Window window("Kept", 320, 180);
        EXPECT_EQ(GraphicsDevice::Current()->WindowKeepsItsFrames(), keeps);
        const Ref<Camera> camera =
            Spawn("{ position: [0, 0, -10], Camera: { orthographic: true, orthographicSize: 1 } }")
                ->GetComponent<Camera>();
        camera->backgroundColor = Color::Blue;
        const auto quad = [&](const char* color, float x) {
            const Ref<VelderEntity> entity =
                Spawn(std::string("{ MeshFilter: { mesh: Meshes/Quad }, MeshRenderer: { color: ") + color + " } }");
            entity->GetTransform()->SetPosition({x, 0.2f, 0});
            entity->GetTransform()->SetLocalScale(Vector3::One * 0.3f);
            return entity;
        };
        const Ref<VelderEntity> red = quad("red", -1);
        const Ref<VelderEntity> green = quad("green", 1);
        window.RunFrame();
        const struct {
            const char* change;
            std::function<void()> make;
        } steps[] = {
            {"nothing", [] {}},
            {"a small move", [&] { red->GetTransform()->SetPosition({-0.97f, 0.2f, 0}); }},
            {"a move across", [&] { red->GetTransform()->SetPosition({0.5f, -0.5f, 0}); }},
            {"hidden", [&] { green->SetActive(false); }},
            {"the background", [&] { camera->backgroundColor = Color::White; }},
        };
        for (const auto& step : steps) {
            step.make();
            window.RunFrame();
            const Picture shown = display.Screenshot("Kept");
            const Picture whole = Graphics::CaptureFrame();
            ASSERT_EQ(shown.Width(), whole.Width()) << step.change;
            EXPECT_TRUE(std::ranges::equal(shown.Pixels(), whole.Pixels())) << step.change;
        }
    }
};

TEST_F(WindowTest, WithoutADisplayItFailsInsteadOfOpeningUnseen) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    EXPECT_THROW(Window("Test", 640, 360), IOException);
    setenv("DISPLAY", ":9999", 1);
    EXPECT_THROW(Window("Test", 640, 360), IOException);
    EXPECT_FALSE(Graphics::IsAvailable());
}

TEST_F(WindowTest, ItTakesTheGamesIconAndRefusesAPictureThatIsNotThere) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);

    EXPECT_TRUE(window.SetIcon("art/Brand/window_icon.png"));
    EXPECT_FALSE(window.SetIcon("art/Brand/no_such_icon.png"));
    EXPECT_FALSE(window.SetIcon("art/Brand/atlas.index"));
}

TEST_F(WindowTest, ItDrawsEachFrameAndPassesOnClicksKeysAndClosing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    EXPECT_EQ(Screen::Size(), (Vector2{640, 360}));
    Spawn("{ Camera: {}, MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
    window.RunFrame();
    EXPECT_EQ(Graphics::Statistics().triangles, 16);

    SDL_Event event{};
    event.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .state = SDL_PRESSED, .x = 10, .y = 20};
    SDL_PushEvent(&event);
    window.RunFrame();
    EXPECT_TRUE(Input::Source().MouseButton(1).wentDown);
    EXPECT_LT(Vector2::Distance(Input::Source().mousePosition, {10.5f, 339.5f}), 0.01f);

    // A press ends the frame, so what comes before it is seen with it.
    event.wheel = {.type = SDL_MOUSEWHEEL, .preciseX = 0, .preciseY = -2};
    SDL_PushEvent(&event);
    event.text = {.type = SDL_TEXTINPUT};
    std::snprintf(event.text.text, sizeof event.text.text, "%s", "ä!");
    SDL_PushEvent(&event);
    event.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_MIDDLE, .state = SDL_PRESSED, .x = 630, .y = 0};
    SDL_PushEvent(&event);
    window.RunFrame();
    EXPECT_TRUE(Input::Source().MouseButton(2).wentDown);
    EXPECT_LT(Vector2::Distance(Input::Source().mousePosition, {630.5f, 359.5f}), 0.01f);
    EXPECT_EQ(Input::Source().mouseScrollDelta, (Vector2{0, -2}));
    EXPECT_EQ(Input::Source().typedText, "ä!");

    event.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}};
    SDL_PushEvent(&event);
    window.RunFrame();
    EXPECT_TRUE(Input::Source().Key(KeyCode::Escape).wentDown);

    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    window.RunFrame();
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(WindowTest, TheDesktopMayDimTheDisplayOnlyWhenTheGameLeavesItToTheSystem) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    window.RunFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::SetSleepTimeout(Screen::SleepTimeout::SystemSetting);
    window.RunFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Screen::SetSleepTimeout(Screen::SleepTimeout::NeverSleep);
    window.RunFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowTest, AHeldFrameLeavesThePictureShownAndOnlyThreeInARowAreHeld) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    Spawn("{ Camera: {}, MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
    Object owner;
    bool holding = true;
    FrameLoop::On(FramePhase::AfterUpdate).Add(&owner, [&] {
        if (holding) {
            Graphics::HoldPicture();
        }
    });
    // Nothing has been shown yet, so the first frame shows.
    window.RunFrame();
    EXPECT_EQ(Graphics::Statistics().triangles, 16);

    holding = false;
    window.RunFrame();
    Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
    holding = true;
    for (int frame = 0; frame < 3; ++frame) {
        window.RunFrame();
        EXPECT_TRUE(Graphics::IsPictureHeld());
        EXPECT_EQ(Graphics::Statistics().triangles, 16) << frame;
    }
    window.RunFrame();
    EXPECT_FALSE(Graphics::IsPictureHeld());
    EXPECT_EQ(Graphics::Statistics().triangles, 32);
}

// A window that the desktop unmaps is as far away as a minimised one, and each comes back only on its own return.
// Meanwhile the game's own time stands and real time goes on.
TEST_F(WindowTest, HiddenOrMinimisedTheGameIsInTheBackgroundAndItsOwnTimeStands) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    window.RunFrame();
    const struct {
        SDL_WindowEventID event;
        bool away;
    } steps[] = {
        {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},       {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_RESTORED, true},     {SDL_WINDOWEVENT_SHOWN, false},
        {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_SHOWN, true},        {SDL_WINDOWEVENT_MAXIMIZED, false},
        {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_SHOWN, false},
    };
    for (const auto& step : steps) {
        SDL_Event event{};
        event.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(step.event)};
        SDL_PushEvent(&event);
        window.RunFrame();
        const float gameTime = Time::Now();
        const float realTime = Time::UnscaledNow();
        window.RunFrame();
        EXPECT_EQ(Application::IsPaused(), step.away) << step.event;
        EXPECT_EQ(Time::Now() == gameTime, step.away) << step.event;
        EXPECT_GT(Time::UnscaledNow(), realTime) << step.event;
    }
}

// The desktop keeps no picture of a window while it is away, so the window draws the moment it is back, before the
// game hears of its return and before the frame that took the event in runs.
TEST_F(WindowTest, AWindowBackFromAwayIsDrawnAtOnceBeforeTheGameHearsOfIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    Spawn("{ Camera: {}, MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
    window.RunFrame();
    Object owner;
    std::vector<int> drawnAtReturn;
    Application::PauseChanged().Add(&owner, [&](bool paused) {
        if (!paused) {
            drawnAtReturn.push_back(Graphics::Statistics().triangles);
        }
    });
    for (const SDL_WindowEventID away : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event event{};
        event.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(away)};
        SDL_PushEvent(&event);
        window.RunFrame();
        const int before = Graphics::Statistics().triangles;
        Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
        window.RunFrame();
        EXPECT_EQ(Graphics::Statistics().triangles, before) << "nothing is drawn while away";
        event.window.event = away == SDL_WINDOWEVENT_HIDDEN ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&event);
        window.RunFrame();
        ASSERT_FALSE(drawnAtReturn.empty());
        EXPECT_EQ(drawnAtReturn.back(), before + 16) << away;
    }
    EXPECT_EQ(drawnAtReturn.size(), 2U);
}

// A desktop may drop the event that shows the window again. A press can only reach a window that the player sees, so
// it brings the game back and is taken as usual; a release, which the system makes up for a window that loses the
// keyboard, does not.
TEST_F(WindowTest, APressOnAWindowThatTheDesktopHoldsAwayBringsTheGameBack) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window window("Test", 640, 360);
    Spawn("{ Camera: {}, MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
    window.RunFrame();
    SDL_Event press{};
    SDL_Event key{};
    key.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_SPACE}};
    SDL_Event wheel{};
    wheel.wheel = {.type = SDL_MOUSEWHEEL, .preciseX = 0, .preciseY = 1};
    press.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = 10, .y = 20};
    SDL_Event release = press;
    release.button.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    SDL_Event keyUp = key;
    keyUp.key.type = SDL_KEYUP;
    SDL_Event motion{};
    motion.motion = {.type = SDL_MOUSEMOTION, .x = 30, .y = 40};
    const struct {
        SDL_WindowEventID away;
        SDL_Event input;
        bool seen;
    } cases[] = {
        {SDL_WINDOWEVENT_HIDDEN, press, true},    {SDL_WINDOWEVENT_MINIMIZED, press, true},
        {SDL_WINDOWEVENT_HIDDEN, key, true},      {SDL_WINDOWEVENT_HIDDEN, wheel, true},
        {SDL_WINDOWEVENT_HIDDEN, release, false}, {SDL_WINDOWEVENT_MINIMIZED, keyUp, false},
        {SDL_WINDOWEVENT_HIDDEN, motion, false},
    };
    for (const auto& each : cases) {
        SDL_Event event{};
        event.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(each.away)};
        SDL_PushEvent(&event);
        window.RunFrame();
        ASSERT_TRUE(Application::IsPaused());
        const int before = Graphics::Statistics().triangles;
        Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: {} }");
        SDL_Event input = each.input;
        SDL_PushEvent(&input);
        window.RunFrame();
        if (input.type == SDL_MOUSEBUTTONDOWN) {
            EXPECT_TRUE(Input::Source().MouseButton(0).wentDown)
                << "the press that brings the game back is the player's";
        }
        const float gameTime = Time::Now();
        window.RunFrame();
        EXPECT_EQ(Application::IsPaused(), !each.seen) << input.type;
        EXPECT_EQ(Time::Now() > gameTime, each.seen) << input.type;
        EXPECT_EQ(Graphics::Statistics().triangles, each.seen ? before + 16 : before) << input.type;
        // Whatever the case, the desktop's word brings the window back.
        event.window.event = each.away == SDL_WINDOWEVENT_HIDDEN ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&event);
        SDL_Event lift = release;
        SDL_PushEvent(&lift);
        window.RunFrame();
        EXPECT_FALSE(Application::IsPaused());
    }
}

// An X server keeps no picture of an unmapped window. Mapped again, the window shows what it left with the server on
// its way, before the game has run a single frame, and from the next frame on its own.
TEST_F(WindowTest, AWindowMappedAgainShowsItsLastPictureBeforeTheGameRunsAFrame) {
    const Testing::VirtualDisplay display;
    display.Use();
    Window window("Mapped again", 320, 180);
    const Ref<Camera> camera = Spawn("{ Camera: {} }")->GetComponent<Camera>();
    camera->backgroundColor = Color::Blue;
    window.RunFrame();
    const auto centre = [&] {
        const Picture shot = display.Screenshot("Mapped again");
        return shot.Width() > 0 ? shot.At(shot.Width() / 2, shot.Height() / 2) : Pixel{};
    };
    const Pixel blue{0, 0, 255, 255};
    ASSERT_EQ(centre(), blue);
    const std::string xdotool = "DISPLAY=" + display.Name() + " xdotool search --sync --name '^Mapped again$' ";

    Testing::RunCommand(xdotool + "windowunmap --sync");
    for (int frame = 0; frame < 100 && !Application::IsPaused(); ++frame) {
        window.RunFrame();
    }
    ASSERT_TRUE(Application::IsPaused());
    Testing::RunCommand(xdotool + "windowmap --sync");
    EXPECT_EQ(centre(), blue) << "shown empty";

    camera->backgroundColor = Color::Red;
    for (int frame = 0; frame < 100 && Application::IsPaused(); ++frame) {
        window.RunFrame();
    }
    window.RunFrame();
    EXPECT_EQ(centre(), (Pixel{255, 0, 0, 255})) << "the window's own frames show over what it left";
}

// The window is made through EGL and asked to keep its picture, so that a frame draws into it only what changed.
TEST_F(WindowTest, AWindowMadeThroughEglKeepsItsPictureAndShowsEachChangeAsAWholeFrameWould) {
    unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    ExpectEachChangeShownAsAWholeFrameWouldShowIt(true);
}

// Where the environment forbids EGL, the window is made through GLX and each frame is copied into it from a texture.
TEST_F(WindowTest, WithEglForbiddenTheWindowIsMadeThroughGlxAndShowsEachChangeAsAWholeFrameWould) {
    setenv("SDL_VIDEO_X11_FORCE_EGL", "0", 1);
    ExpectEachChangeShownAsAWholeFrameWouldShowIt(false);
}

} // namespace

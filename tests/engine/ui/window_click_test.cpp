/*
 * Runs scenes loaded from YAML assets in a real window on a virtual display, and checks that
 * clicks and flicks sent from outside the process reach the widgets. Pointer builds xdotool
 * commands for a window found by its title, while the test keeps running frames so that the window
 * can take the events in. The last test plays one moving scene first without a window and then
 * with one, and compares text descriptions of the same frames. The display has to be in use before
 * the Window is made, and the asset written before its scene is loaded.
 */
#include "engine/assets/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/window/window.h"
#include "support/engine_test.h"
#include "support/program_output.h"
#include "support/virtual_display.h"

#include <fmt/core.h>

using namespace Velder;

namespace {

using WindowClick = Testing::EngineTest;

/// A scene with a camera, an event system and a screen of these children, given as YAML at the screen's indent.
std::string SceneWithScreen(std::string_view children) {
    // The children are inserted as they stand, so their lines must come already indented by six
    // spaces, one level below the screen's "children:". Doubled braces give the literal ones of
    // the YAML.
    return fmt::format(R"(
children:
  Camera: {{ Camera: {{ orthographic: true }} }}
  Events: {{ EventSystem: {{}}, StandaloneInputModule: {{}} }}
  Screen:
    base: Widgets/Screen
    children:
{}
)",
                       children);
}

void RunWindowFrames(Window& window, int count) {
    for (int frame = 0; frame < count; ++frame) {
        window.RunFrame();
    }
}

/// Works a window of the display by its title, with xdotool.
class Pointer {
public:
    // The prefix sets DISPLAY for the xdotool command alone, so the test's own environment is not
    // touched. It ends in a space so that actions can be appended directly.
    Pointer(const Testing::VirtualDisplay& display, std::string_view title)
        : _prefix("DISPLAY=" + display.Name() + " xdotool ") {
        // --sync makes xdotool wait until the window turns up. The title is matched as a whole by
        // the ^ and $ around it, and it goes into a quoted pattern, so it should be plain words.
        const std::string found =
            Testing::RunCommand(_prefix + "search --sync --name '^" + std::string(title) + "$' | head -n 1").printed;
        // Cuts the window id off at the line end. If nothing was printed the id stays empty, which
        // is what Found reports.
        _window = found.substr(0, found.find('\n'));
    }

    bool Found() const { return !_window.empty(); }

    /// Moves onto the window's pixel x, y from its top left.
    std::string At(int x, int y) const { return fmt::format("mousemove --window {} {} {} ", _window, x, y); }

    // The strings from At end in a space, so several actions can be joined into one call. They
    // then run in a single xdotool process, with no new process started between them.
    void Run(const std::string& actions) const { Testing::RunCommand(_prefix + actions); }

private:
    std::string _prefix;
    std::string _window;
};

TEST_F(WindowClick, AClickSentToARealWindowPressesTheButtonOfASceneLoadedFromData) {
    // The display is put in use before the window opens, so that the window appears on the one
    // Pointer addresses by name.
    const Testing::VirtualDisplay display;
    display.Use();
    WriteAsset(
        "scenes/Press.yaml",
        SceneWithScreen(
            "      Play: { base: Widgets/GreenButton, RectTransform: { anchor: bottomLeft, position: [200, 120] } }"));
    Window window("Press test", 640, 360);
    SceneManager::LoadScene("Press");
    window.RunFrame();
    int clicks = 0;
    const Object owner;
    VelderEntity::Find("Screen/Play")->GetComponent<Button>()->onClick.Add(&owner, [&] { ++clicks; });
    RunWindowFrames(window, 10);
    EXPECT_GT(Graphics::Statistics().drawCalls, 0);
    EXPECT_EQ(Screen::Size(), (Vector2{640, 360}));

    const Pointer pointer(display, "Press test");
    ASSERT_TRUE(pointer.Found()) << "xdotool found no window";
    // The button's centre is 200 units from the left and 120 from the bottom of a 1280x720 canvas shown at half size.
    pointer.Run(pointer.At(100, 300) + "click 1");
    // The click comes from another process and may arrive some frames later, so frames run until
    // it counts, 120 at the most. The target follows from the half scale: 200 / 2 = 100 across,
    // and 360 - 120 / 2 = 300 down, since the window's pixels count from the top.
    for (int frame = 0; frame < 120 && clicks == 0; ++frame) {
        window.RunFrame();
    }
    EXPECT_EQ(clicks, 1);

    // This point lies at 1000, 600 on the canvas, away from the button. The thirty frames give a
    // stray click time to show up before the count is checked again.
    pointer.Run(pointer.At(500, 60) + "click 1");
    RunWindowFrames(window, 30);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowClick, AQuickFlickSentToARealWindowScrollsAListOfButtonsAndPressesNone) {
    const Testing::VirtualDisplay display;
    display.Use();
    std::string rows;
    for (int row = 0; row < 20; ++row) {
        // Each piece begins with a separator, and substr(2) below removes the first one, which
        // relies on there being at least one row.
        rows += fmt::format(", Viewport/Content/Row{}: {{ base: Widgets/GreenButton }}", row);
    }
    WriteAsset("scenes/Flick.yaml",
               SceneWithScreen("      View: { base: Widgets/ScrollColumn, children: { " + rows.substr(2) + " } }"));
    Window window("Flick test", 640, 360);
    SceneManager::LoadScene("Flick");
    window.RunFrame();
    int clicks = 0;
    const Object owner;
    for (int row = 0; row < 20; ++row) {
        VelderEntity::Find(fmt::format("Screen/View/Viewport/Content/Row{}", row))
            ->GetComponent<Button>()
            ->onClick.Add(&owner, [&] { ++clicks; });
    }
    RunWindowFrames(window, 10);
    const Ref<RectTransform> content =
        VelderEntity::Find("Screen/View/Viewport/Content")->GetComponent<RectTransform>();
    // The content must rest at its top before the flick, or the distance checked at the end would
    // include an earlier shift.
    ASSERT_NEAR(content->AnchoredPosition().y, 0, 0.1f);

    const Pointer pointer(display, "Flick test");
    ASSERT_TRUE(pointer.Found()) << "xdotool found no window";
    // Pressed, moved twice a long way and released, with no wait between.
    pointer.Run(pointer.At(320, 250) + "mousedown 1 " + pointer.At(320, 170) + pointer.At(320, 100) + "mouseup 1");
    // The pointer went from 250 up to 100, 150 window pixels, which is 300 canvas units at half
    // scale. The check for more than 250 leaves some room for the start of the drag.
    RunWindowFrames(window, 60);
    EXPECT_GT(content->AnchoredPosition().y, 250);
    EXPECT_EQ(clicks, 0);
}

/// A screen with a clip, tweens and a layout, all moving at once.
constexpr std::string_view kMovingScene = R"(
children:
  Camera: { Camera: { orthographic: true } }
  Events: { EventSystem: {}, StandaloneInputModule: {} }
  Screen:
    base: Widgets/Screen
    children:
      Row:
        RectTransform: { anchor: top, position: [0, -120], size: [900, 140] }
        HorizontalLayoutGroup: { spacing: 20 }
        children:
          One: { base: Widgets/GreenButton }
          Two: { base: Widgets/GreenButton, TweenAnimation: { kind: Scale, to: 1.5, duration: 0.8, autoPlay: true } }
          Three: { base: Widgets/GreenButton }
      Slider:
        base: Widgets/GreenButton
        RectTransform: { anchor: bottomLeft, position: [150, 150] }
        TweenAnimation: { kind: AnchoredMove, to: [900, 300], duration: 0.7, autoPlay: true }
      Pulse:
        RectTransform: { anchor: right, position: [-200, 0], size: [160, 160] }
        Image: { color: yellow }
        AnimationPlayer:
          autoPlay: true
          clip: { length: 0.6, keys: { scale: { 0: 0.5, 0.6 OutBack: 1.2 }, position.y+: { 0: 0, 0.6: 90 } } }
)";

/// What a frame of the moving scene looks like to a player: where each widget is and what each of a grid of points
/// would press.
std::string DescribeFrame() {
    std::string text;
    for (const char* name : {"Row/One", "Row/Two", "Row/Three", "Slider", "Pulse"}) {
        const Ref<RectTransform> rect =
            VelderEntity::Find(std::string("Screen/") + name)->GetComponent<RectTransform>();
        // Two of the four corners are enough to show where a widget is and how large. Three
        // decimals keep tiny rounding differences out of the text, which is compared exactly.
        const std::array<Vector3, 4> corners = rect->WorldCorners();
        text += fmt::format("{} {:.3f} {:.3f} {:.3f} {:.3f}\n", name, corners[0].x, corners[0].y, corners[2].x,
                            corners[2].y);
    }
    const Ref<EventSystem> events = EventSystem::Current();
    // The points stand at the middle of 40-pixel squares. At 640x360 that makes 16 columns and 9
    // rows, written from the smallest y upwards.
    for (float y = 20; y < Screen::Height(); y += 40) {
        for (float x = 20; x < Screen::Width(); x += 40) {
            const std::vector<RaycastResult> hits = events->RaycastAll({x, y});
            text += hits.empty() ? "." : hits.front().entity->Name().substr(0, 1);
        }
        text += "\n";
    }
    return text;
}

/// Loads the moving scene and describes some of its frames, stepped at the usual rate.
std::string PlayMovingScene(Testing::EngineTest& test) {
    SceneManager::LoadScene("Moving");
    std::string text;
    // Counts from 1 so that frame 60 is included: frames 12, 24, 36, 48 and 60 are described. The
    // fixed step makes both plays pass through the same moments however fast the machine is.
    for (int frame = 1; frame <= 60; ++frame) {
        FrameLoop::RunFrame(1.f / 60);
        if (frame % 12 == 0) {
            text += fmt::format("frame {}\n", frame) + DescribeFrame();
        }
    }
    return text;
}

TEST_F(WindowClick, WithoutAWindowClipsTweensLayoutAndPickingBehaveAsWithOne) {
    WriteAsset("scenes/Moving.yaml", kMovingScene);
    // The same size as the window opened later. The grid of points and the layout depend on it, so
    // a different size would make the two texts differ.
    Screen::SetResolution(640, 360);
    const std::string windowless = PlayMovingScene(*this);

    const Testing::VirtualDisplay display;
    display.Use();
    Window window("Moving test", 640, 360);
    // The window runs a frame before its size is asserted; the scene itself is again stepped by
    // PlayMovingScene.
    window.RunFrame();
    ASSERT_EQ(Screen::Size(), (Vector2{640, 360}));
    const std::string windowed = PlayMovingScene(*this);
    EXPECT_GT(Graphics::Statistics().drawCalls, 0);

    EXPECT_EQ(windowed, windowless);
    // The scene really moved, and the points really hit it.
    const std::size_t second = windowless.find("frame 24");
    // The first description is cut from behind its "frame 12" heading up to "frame 24", the last
    // from behind "frame 60" to the end. The headings are left out because they differ even when
    // nothing moves.
    const std::size_t last = windowless.rfind("frame 60");
    EXPECT_NE(windowless.substr(windowless.find('\n'), second - windowless.find('\n')),
              windowless.substr(windowless.find('\n', last)));
    EXPECT_NE(windowless.find('S'), std::string::npos) << windowless;
    EXPECT_NE(windowless.find('P'), std::string::npos) << windowless;
}

} // namespace

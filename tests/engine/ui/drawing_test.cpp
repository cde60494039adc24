#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/base_mesh_effect.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "engine/window/offscreen_context.h"
#include "ui_test.h"

#include <cstdlib>

using namespace Velder;

namespace {

class Drawing : public UiTest {
protected:
    Drawing() { OffscreenContext::Ensure(); }

    /// As "rrggbb".
    static std::string ColorAt(int x, int y) {
        const Picture picture = Graphics::CaptureFrame();
        const Pixel pixel = picture.At(x, y);
        return Format("{0:X2}{1:X2}{2:X2}", pixel.r + 0, pixel.g + 0, pixel.b + 0);
    }
};

class Reddening final : public BaseMeshEffect {
    void ModifyMesh(Geometry& mesh) override {
        for (Vertex& vertex : mesh.vertices) {
            vertex.color = Color::Red;
        }
    }
};

TEST_F(Drawing, MasksFillsGroupsAndEffectsShapeThePicture) {
    Show(R"(
  Back: { RectTransform: { anchor: stretch }, Image: { color: blue } }
  Pie: { Image: { color: green, fillMethod: Clockwise, fillAmount: 0.75 } }
  Hidden: { CanvasGroup: { alpha: 0 }, children: { Box: { Image: {} } } }
  Window:
    RectTransform: { position: [300, 0] }
    RectMask: {}
    children: { Wide: { RectTransform: { size: 300 }, Image: {} } })");
    EXPECT_EQ(ColorAt(660, 380), "00FF00");
    EXPECT_EQ(ColorAt(620, 340), "00FF00");
    EXPECT_EQ(ColorAt(620, 380), "0000FF");
    EXPECT_EQ(ColorAt(985, 360), "FFFFFF");
    EXPECT_EQ(ColorAt(995, 360), "0000FF");

    At("Pie")->Entity()->AddComponent<Reddening>();
    EXPECT_EQ(ColorAt(660, 380), "FF0000");
}

TEST_F(Drawing, EmbeddedParticlesLieBetweenGraphicsOnAnOverlayAndThroughACamera) {
    Show(R"(
  Back: { RectTransform: { anchor: stretch }, Image: { color: blue } }
  Puff:
    ParticleSystem: { sprite: Ui/square, burst: 1, lifetime: 10, speed: 0, size: 300, color: red }
    EmbeddedRenderer: {}
  Front: { Image: {} })");
    const Ref<Camera> camera = Spawn("Camera: { orthographic: true }")->GetComponent<Camera>();
    for (const Ref<Camera>& viewer : {Ref<Camera>(), camera}) {
        At<Canvas>("")->SetWorldCamera(viewer);
        RunFrames(2);
        EXPECT_EQ(ColorAt(640, 360), "FFFFFF");
        EXPECT_EQ(ColorAt(740, 360), "FF0000");
        EXPECT_EQ(ColorAt(840, 360), "0000FF");
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            SaveScreenshot(Format("{0}/embedded_particles_{1}.png", folder, viewer ? "camera" : "overlay"));
        }
    }
}

// An image of a large picture that it shows at its finest level has it read as soon as it is enabled, without waiting
// for its first draw to say so; shown smaller, whatever its fit, the device holds no finer level than a large picture
// starts from, with the smaller ones that its draws show.
TEST_F(Drawing, AnImageOfALargePictureHoldsTheLevelsThatItShowsWhateverItsFit) {
    struct Case {
        const char* picture;
        const char* fit;
        const char* rect;
        int firstLevel;
        int levels;
    };
    // Each picture is 1600x900 and shown once, so that none is on the device before its image is enabled.
    for (const auto& [picture, fit, rect, firstLevel, levels] :
         {Case{"Backgrounds/hatchery", "Cover", "anchor: stretch", 0, 1},
          {"Backgrounds/breeding", "Contain", "size: [1280, 200]", 1, 2},
          {"Backgrounds/level_meadow", "Stretch", "size: [400, 225]", 1, 2},
          {"Backgrounds/level_peaks", "Cover", "size: [200, 900]", 0, 1}}) {
        SCOPED_TRACE(picture);
        Show(Format("\n  Picture: {{ RectTransform: {{ {0} }}, Image: {{ sprite: {1}, fit: {2} }} }}", rect, picture,
                    fit));
        const Ref<Texture> texture = At<Image>("Picture")->GetSprite()->GetTexture();
        Graphics::CaptureFrame();
        EXPECT_EQ(texture->FirstLevelOnDevice(), firstLevel);
        EXPECT_EQ(texture->LevelsOnDevice(), levels);
        Destroy(screen);
        RunFrames(1);
    }
}

// Under what is drawn over every camera, as the first start's intro, an image that wakes beneath a camera which
// covers its own reads nothing, since its scene may go before that camera ever uncovers it, as a board's that loads
// under the loading screen does; what the covered cameras show once the cover goes is read by their draws.
TEST_F(Drawing, UnderACoverOverEveryCameraAnImageThatACameraHidesReadsNothingAsItWakesAndShowsOnceUncovered) {
    const Ref<Camera> scene = Spawn("Camera: { orthographic: true }")->GetComponent<Camera>();
    const Ref<Camera> loading =
        Spawn("Camera: { orthographic: true, depth: 1, coversScreen: true }")->GetComponent<Camera>();
    loading->cullingMask = LayerMask();
    Camera::CoverFromAbove(true);
    const Ref<VelderEntity> board = Spawn(R"(
active: false
RectTransform: {}
Canvas: { renderMode: ScreenSpaceCamera }
children:
  Back: { RectTransform: { anchor: stretch }, Image: { sprite: Backgrounds/level_meadow, fit: Cover } })");
    board->GetComponent<Canvas>()->SetWorldCamera(scene);
    board->SetActive(true);
    const Ref<Texture> page = board->GetTransform()->Find("Back")->GetComponent<Image>()->GetSprite()->GetTexture();
    for (int frame = 0; frame < 3; ++frame) {
        Graphics::ReadAheadForCoveredCameras();
        Graphics::CaptureFrame();
    }
    EXPECT_EQ(page->LevelsOnDevice(), 0);
    EXPECT_FALSE(Texture::AreComingBack()) << "nothing is read for it";

    Camera::CoverFromAbove(false);
    loading->coversScreen = false;
    Graphics::CaptureFrame();
    EXPECT_GT(page->LevelsOnDevice(), 0);
}

TEST_F(Drawing, AnImageHiddenWithItsPictureLetGoLeavesItOnTheDeviceForAFrameAndDrawsItTheSameWhenShownAgain) {
    Show(R"(
  Logo: { RectTransform: { size: [560, 260] }, Image: { sprite: Brand/logo, fit: Contain, letGoOfPictureWhenHidden: true } })");
    const Ref<Image> logo = At<Image>("Logo");
    const Ref<Texture> page = logo->GetSprite()->GetTexture();
    RunFrames(1);
    const Picture shown = Graphics::CaptureFrame();
    ASSERT_GT(page->LevelsOnDevice(), 0);

    logo->SetEnabled(false);
    RunFrames(1);
    Graphics::CaptureFrame();
    EXPECT_GT(page->LevelsOnDevice(), 0) << "the frame after the hiding still decides";
    RunFrames(1);
    Graphics::CaptureFrame();
    EXPECT_EQ(page->LevelsOnDevice(), 0);

    logo->SetEnabled(true);
    RunFrames(1);
    const Picture again = Graphics::CaptureFrame();
    EXPECT_TRUE(std::ranges::equal(again.Pixels(), shown.Pixels()));
}

// A screen drawn over the cameras that hides the whole screen, as an intro does, covers every camera while it is
// enabled; one drawn through a camera covers from there, as that camera says.
TEST_F(Drawing, ACanvasOverTheCamerasThatCoversTheScreenCoversEveryCameraWhileItIsEnabled) {
    const Ref<Camera> scene = Spawn("Camera: { orthographic: true, depth: 5 }")->GetComponent<Camera>();
    const Ref<Camera> own = Spawn("Camera: { orthographic: true, depth: 1 }")->GetComponent<Camera>();
    screen = Spawn("base: Widgets/Screen\nCanvas: { coversScreen: true }\n"
                   "children: { Sky: { RectTransform: { anchor: stretch }, Image: { color: blue } } }");
    RunFrames(1);
    EXPECT_TRUE(scene->IsCovered());
    EXPECT_FALSE(scene->IsCoveredByACamera());
    EXPECT_EQ(ColorAt(640, 360), "0000FF");

    screen->SetActive(false);
    EXPECT_FALSE(scene->IsCovered());
    screen->GetComponent<Canvas>()->SetWorldCamera(own);
    screen->SetActive(true);
    EXPECT_FALSE(scene->IsCovered()) << "drawn through a camera below it";
    screen->SetActive(false);
    screen->GetComponent<Canvas>()->SetWorldCamera(nullptr);
    screen->SetActive(true);
    EXPECT_TRUE(scene->IsCovered());
    Destroy(screen);
    RunFrames(1);
    EXPECT_FALSE(scene->IsCovered());
}

TEST_F(Drawing, APressedButtonIsSquashedButKeepsItsHitArea) {
    Show(R"(
  Back: { RectTransform: { anchor: stretch }, Image: { color: blue } }
  Box: { Image: {}, Button: { pressedScale: 0.5 } })");
    Mouse({680, 360}, true);
    RunSeconds(0.2f);
    EXPECT_EQ(ColorAt(680, 360), "0000FF");
    EXPECT_EQ(Hit({680, 360}), "Box");
    Mouse({680, 360}, false);
    RunSeconds(0.2f);
    EXPECT_EQ(ColorAt(680, 360), "FFFFFF");
}

TEST_F(Drawing, ADisabledButtonGreysItsPictureAndLabelWhileAProgressBarKeepsItsColours) {
    Show(R"(
  Back: { RectTransform: { anchor: stretch }, Image: { color: blue } }
  Play: { base: Widgets/GreenButton, RectTransform: { position: [-250, 0] } }
  Bar: { base: Widgets/ProgressBar, RectTransform: { position: [250, 0] }, Slider: { value: 1 } })");
    const auto isGrey = [](const std::string& rgb) {
        return rgb.substr(0, 2) == rgb.substr(2, 2) && rgb.substr(2, 2) == rgb.substr(4, 2);
    };
    // Beside the label, which stands at its middle.
    const Vector2 button{OnScreen("Play").Min().x + 40, OnScreen("Play").Center().y};
    const Vector2 buttonEdge{OnScreen("Play").Min().x + 12, button.y};
    const Vector2 bar = OnScreen("Bar").Center();
    At<Label>("Play/Label")->SetText("Play");
    RunFrames(1);
    const std::string green = ColorAt(button.x, button.y);
    const std::string barColor = ColorAt(bar.x, bar.y);
    EXPECT_FALSE(isGrey(green)) << green;

    At<Button>("Play")->interactable = false;
    RunFrames(1);
    for (const Vector2 point : {button, buttonEdge}) {
        const std::string drawn = ColorAt(point.x, point.y);
        EXPECT_TRUE(isGrey(drawn)) << drawn;
    }
    // All within its rounded outline, the label's letters and their outline among it.
    const Picture picture = Graphics::CaptureFrame();
    const Rect inside = OnScreen("Play");
    int coloured = 0;
    for (int y = static_cast<int>(inside.Min().y) + 10; y < static_cast<int>(inside.Max().y) - 10; y += 2) {
        for (int x = static_cast<int>(inside.Min().x) + 24; x < static_cast<int>(inside.Max().x) - 24; x += 2) {
            const Pixel pixel = picture.At(x, y);
            coloured += pixel.r != pixel.g || pixel.g != pixel.b ? 1 : 0;
        }
    }
    EXPECT_EQ(coloured, 0);
    // Greyed, not darkened: about as bright as the green it stands for.
    EXPECT_GT(std::stoi(ColorAt(button.x, button.y).substr(0, 2), nullptr, 16), 0x60);
    EXPECT_EQ(ColorAt(bar.x, bar.y), barColor);
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        SaveScreenshot(Format("{0}/disabled_button.png", folder));
    }

    At<Button>("Play")->interactable = true;
    RunFrames(1);
    EXPECT_EQ(ColorAt(button.x, button.y), green);
}

TEST_F(Drawing, TheKitDrawsInsideTheScreenAtEveryAspect) {
    UseAssets("engine/ui/assets");
    screen = Spawn("base: Gallery");
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {2436, 1125}}) {
        Screen::SetResolution(width, height);
        RunFrames(1);
        const Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (const char* path : {"Frame", "Frame/Close", "Coins", "Missions"}) {
            EXPECT_TRUE(whole.Contains(OnScreen(path).Min()) && whole.Contains(OnScreen(path).Max())) << path;
        }
        EXPECT_NE(ColorAt(width / 2, height / 2), ColorAt(1, height / 2));
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            SaveScreenshot(Format("{0}/gallery_{1}.png", folder, width));
        }
    }
}

} // namespace

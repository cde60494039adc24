#include "drawing_test.h"

#include "engine/render/device/gpu_texture.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace Velder;
using namespace Testing;

namespace {

/// A picture that notes what the device held when it came there.
class NotingTexture final : public Texture {
public:
    explicit NotingTexture(Picture picture) : Texture(std::move(picture)) {}

    std::size_t heldOnArrival = 0;

private:
    void Upload(GpuTexture& target) override {
        heldOnArrival = GpuTexture::BytesHeld();
        Texture::Upload(target);
    }
};

class KeptFrameTest : public DrawingTest {
protected:
    Ref<SpriteRenderer> SpawnSprite(const std::string& sprite, Vector3 position) {
        const Ref<SpriteRenderer> renderer =
            Spawn("SpriteRenderer: { sprite: " + sprite + " }")->GetComponent<SpriteRenderer>();
        renderer->GetTransform()->SetPosition(position);
        renderer->GetTransform()->SetLocalScale(Vector3::One * 0.2f);
        return renderer;
    }

    /// A lower camera that draws the default layer over blue, and an upper one that draws the interface's over it.
    std::pair<Ref<Camera>, Ref<Camera>> AddLowerAndUpperCameras() {
        const Ref<Camera> lower = AddCamera();
        lower->depth = -1;
        lower->backgroundColor = Color::Blue;
        lower->cullingMask = LayerMask::Of({"Default"});
        const Ref<Camera> upper = AddCamera();
        upper->clearFlags = CameraClearFlags::Depth;
        upper->cullingMask = LayerMask::Of({"UI"});
        return {lower, upper};
    }
};

::testing::AssertionResult SameAsAWholeFrame(const Ref<RenderTexture>& target) {
    Picture kept = target->ReadPixels();
    kept.MakeOpaque();
    const Picture whole = Graphics::CaptureFrame();
    const auto pixels = kept.Pixels();
    const auto expected = whole.Pixels();
    const auto differs = std::ranges::mismatch(pixels, expected);
    if (differs.in1 == pixels.end()) {
        return ::testing::AssertionSuccess();
    }
    const auto at = static_cast<int>(differs.in1 - pixels.begin());
    return ::testing::AssertionFailure() << "differs first at " << at % kept.Width() << ", " << at / kept.Width();
}

// A texture keeps what was drawn into it, so a frame drawn into the one that holds the last draws again only where the
// two may differ. Whatever changed, it shows what a frame drawn whole would.
TEST_F(KeptFrameTest, AFrameDrawnOverTheLastShowsWhatAWholeFrameWould) {
    OffscreenContext::Ensure();
    const Ref<Camera> camera = AddCamera();
    camera->backgroundColor = Color::Blue;
    const Ref<SpriteRenderer> red = SpawnSprite("Test/red", {-0.6f, 0.1f, 0});
    const Ref<SpriteRenderer> green = SpawnSprite("Test/green", {0.1f, -0.2f, 0});
    const Ref<SpriteRenderer> halves = SpawnSprite("Test/halves", {0.7f, 0.2f, 0});
    Picture squares(8, 8);
    std::ranges::fill(squares.Pixels(), White);
    const auto picture = Make<Texture>(squares);
    const Ref<SpriteRenderer> drawn = SpawnSprite("Test/red", {-0.2f, 0.25f, 0});
    drawn->SetSprite(Make<Sprite>(picture, Rect{0, 0, 8, 8}));
    drawn->GetTransform()->SetLocalScale(Vector3::One * 2);
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    const Ref<RenderTexture> other = Make<RenderTexture>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(Graphics::DrawFrame(target));

    const struct {
        const char* change;
        std::function<void()> make;
        bool draws = true;
    } steps[] = {
        {"nothing", [] {}, false},
        {"a move by a tenth of a pixel", [&] { red->GetTransform()->SetPosition({-0.599f, 0.1f, 0}); }},
        {"a move across the screen", [&] { red->GetTransform()->SetPosition({0.5f, -0.3f, 0}); }},
        {"a tint", [&] { green->color = {1, 1, 1, 0.5f}; }},
        {"the material's shader and a value of it",
         [&] {
             green->SetMaterial(Make<Material>("Sprites/HSV"));
             green->OwnMaterial()->SetFloat("_Hue", 0.3f);
         }},
        {"a value of the material", [&] { green->OwnMaterial()->SetFloat("_Saturation", 0.2f); }},
        {"one over the other", [&] { red->sortingOrder = 1; }},
        {"hidden", [&] { halves->SetEnabled(false); }},
        {"shown again", [&] { halves->SetEnabled(true); }},
        {"flipped", [&] { halves->SetFlipX(true); }},
        {"the picture's pixels",
         [&] {
             squares.At(3, 3) = Red;
             picture->SetPixels(squares);
         }},
        {"the picture's sampling", [&] { picture->filterMode = FilterMode::Point; }},
        {"nothing again", [] {}, false},
        {"the camera's background", [&] { camera->backgroundColor = Color::Green; }},
        {"the camera's place", [&] { camera->GetTransform()->SetPosition({0.013f, 0, -10}); }},
        {"a frame drawn into another texture in between",
         [&] {
             halves->GetTransform()->SetPosition({0.6f, 0.2f, 0});
             Graphics::DrawFrame(other);
             halves->GetTransform()->SetPosition({0.65f, 0.2f, 0});
         }},
        {"the texture drawn into by another camera",
         [&] {
             const Ref<Camera> elsewhere = AddCamera();
             elsewhere->targetTexture = target;
             elsewhere->Render();
             DestroyImmediate(elsewhere->Entity());
         }},
        {"a new device",
         [&] {
             OffscreenContext::Release();
             OffscreenContext::Ensure();
         }},
        {"a camera that hides the rest", [&] { AddCamera()->backgroundColor = Color::Red; }},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(Graphics::DrawFrame(target), step.draws) << step.change;
        EXPECT_TRUE(SameAsAWholeFrame(target)) << step.change;
    }
}

// The lowest camera's picture is kept while it draws the same and others draw over it, as the sky behind a map being
// dragged, and copied into the frames that follow. Whichever camera changes, a frame shows what one drawn whole would.
TEST_F(KeptFrameTest, AFrameOverTheLowestCamerasKeptPictureShowsWhatAWholeFrameWould) {
    OffscreenContext::Ensure();
    const auto [lower, upper] = AddLowerAndUpperCameras();
    const Ref<SpriteRenderer> sky = SpawnSprite("Test/halves", {-0.4f, 0.1f, 0});
    sky->GetTransform()->SetLocalScale(Vector3::One * 0.7f);
    const Ref<SpriteRenderer> island = SpawnSprite("Test/red", {0.2f, 0, 0});
    island->Entity()->SetLayer(Layers::UI);
    std::vector<Ref<SpriteRenderer>> clouds;
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(Graphics::DrawFrame(target));

    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"the upper camera's sprite moved", [&] { island->GetTransform()->SetPosition({0.5f, 0.1f, 0}); }},
        {"moved again, over the kept picture", [&] { island->GetTransform()->SetPosition({-0.6f, -0.1f, 0}); }},
        {"the lower camera's sprite tinted", [&] { sky->color = {1, 1, 1, 0.5f}; }},
        {"the upper camera's sprite moved after it", [&] { island->GetTransform()->SetPosition({0, 0.2f, 0}); }},
        {"and once more", [&] { island->GetTransform()->SetPosition({0.3f, -0.2f, 0}); }},
        {"the lower camera's sprite moved", [&] { sky->GetTransform()->SetPosition({-0.3f, 0, 0}); }},
        {"the lower camera's background", [&] { lower->backgroundColor = Color::Green; }},
        {"nothing but the upper sprite", [&] { island->GetTransform()->SetPosition({0.6f, 0, 0}); }},
        {"a new device",
         [&] {
             OffscreenContext::Release();
             OffscreenContext::Ensure();
         }},
        {"the upper sprite after the new device", [&] { island->GetTransform()->SetPosition({-0.2f, 0, 0}); }},
        {"the upper camera off", [&] { upper->SetEnabled(false); }},
        {"the upper camera on", [&] { upper->SetEnabled(true); }},
        {"the lower camera's sprite flipped", [&] { sky->SetFlipX(true); }},
        {"see-through sprites in squares of the screen apart, and one between them",
         [&] {
             // Squares of 32 pixels, counted from the bottom left: once the ten change, the rectangles that hold
             // them are joined so that two of them overlap over the square (1, 1), where the one between stands.
             const int squares[][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 0}, {6, 1}, {6, 2}};
             const auto at = [](int column, int row) {
                 return Vector3{(32 * column + 16 - 100) / 100.0f, (32 * row + 16 - 50) / 100.0f, 0};
             };
             for (const auto& [column, row] : squares) {
                 const Ref<SpriteRenderer> cloud = SpawnSprite("Test/green", at(column, row));
                 cloud->Entity()->SetLayer(Layers::UI);
                 cloud->color = {1, 1, 1, 0.5f};
                 clouds.push_back(cloud);
             }
             const Ref<SpriteRenderer> between = SpawnSprite("Test/red", at(1, 1));
             between->Entity()->SetLayer(Layers::UI);
             between->color = {1, 1, 1, 0.5f};
         }},
        {"the ten tinted",
         [&] {
             for (const Ref<SpriteRenderer>& cloud : clouds) {
                 cloud->color = {1, 1, 1, 0.7f};
             }
         }},
        {"the upper sprite last", [&] { island->GetTransform()->SetPosition({0.1f, 0.1f, 0}); }},
    };
    for (const auto& step : steps) {
        step.make();
        // Once the lower camera has drawn the same for 30 frames, a frame is drawn whole and its picture kept.
        for (int frame = 0; frame < 32; ++frame) {
            Graphics::DrawFrame(target);
            ASSERT_TRUE(SameAsAWholeFrame(target)) << step.change << ", frame " << frame;
        }
        EXPECT_FALSE(Graphics::DrawFrame(target)) << step.change;
        EXPECT_TRUE(SameAsAWholeFrame(target)) << step.change;
    }
}

// A lowest camera that draws the same only for a moment, as a board's between two moves, has no picture kept, which
// would take a frame drawn whole each time; once it has drawn the same for 30 frames in a row, one frame is drawn whole
// and its picture kept, and the frames after draw nothing.
TEST_F(KeptFrameTest, TheLowestCamerasPictureIsKeptOnlyOnceItHasDrawnTheSameForAWhile) {
    OffscreenContext::Ensure();
    AddLowerAndUpperCameras();
    const Ref<SpriteRenderer> piece = SpawnSprite("Test/halves", {-0.4f, 0.1f, 0});
    SpawnSprite("Test/red", {0.2f, 0, 0})->Entity()->SetLayer(Layers::UI);
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(Graphics::DrawFrame(target));

    for (int move = 1; move <= 3; ++move) {
        piece->GetTransform()->SetPosition({-0.4f + 0.1f * static_cast<float>(move), 0.1f, 0});
        EXPECT_TRUE(Graphics::DrawFrame(target)) << "move " << move;
        int drawn = 0;
        for (int frame = 0; frame < 20; ++frame) {
            drawn += Graphics::DrawFrame(target) ? 1 : 0;
        }
        EXPECT_EQ(drawn, 0) << "frames drawn whole in the 20 after move " << move;
        EXPECT_TRUE(SameAsAWholeFrame(target)) << "move " << move;
    }
    int drawn = 0;
    for (int frame = 0; frame < 40; ++frame) {
        drawn += Graphics::DrawFrame(target) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 1) << "the frame that keeps the picture";
    EXPECT_TRUE(SameAsAWholeFrame(target));
}

// A screen that comes to cover the others, as the way into a level does over a map, draws first from then on: the
// picture kept of the camera below goes before the screen's own pictures come to the device, so that the device does
// not hold the two at once, and the frame shows what a whole frame would.
TEST_F(KeptFrameTest, TheLowestCamerasPictureGoesBeforeAScreenThatCoversItBringsItsPictures) {
    OffscreenContext::Ensure();
    const auto [lower, upper] = AddLowerAndUpperCameras();
    SpawnSprite("Test/halves", {-0.4f, 0.1f, 0});
    SpawnSprite("Test/red", {0.2f, 0, 0})->Entity()->SetLayer(Layers::UI);
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    for (int frame = 0; frame < 32; ++frame) {
        Graphics::DrawFrame(target);
    }
    const std::size_t withThePictureKept = GpuTexture::BytesHeld();
    const auto keptBytes = static_cast<std::size_t>(Screen::Width() * Screen::Height() * 4);

    Picture white(8, 8);
    std::ranges::fill(white.Pixels(), White);
    const auto screenPicture = Make<NotingTexture>(white);
    const Ref<SpriteRenderer> screen = SpawnSprite("Test/red", {0, 0, 0});
    screen->SetSprite(Make<Sprite>(screenPicture, Rect{0, 0, 8, 8}));
    screen->Entity()->SetLayer(Layers::UI);
    upper->coversScreen = true;
    ASSERT_TRUE(Graphics::DrawFrame(target));
    EXPECT_LE(screenPicture->heldOnArrival, withThePictureKept - keptBytes);
    EXPECT_TRUE(SameAsAWholeFrame(target));
}

// The window's frames are kept for it, so a frame that shows just what the window shows gives it no picture, unless
// the window has lost it.
TEST_F(KeptFrameTest, AStillFrameGivesTheWindowAPictureOnlyWhenItHasLostItsOwn) {
    OffscreenContext::Ensure();
    AddCamera();
    const Ref<SpriteRenderer> red = SpawnSprite("Test/red", {0, 0, 0});
    EXPECT_TRUE(Graphics::DrawFrame({}, true));
    EXPECT_FALSE(Graphics::DrawFrame({}, true));
    EXPECT_EQ(Graphics::Statistics().triangles, 2) << "the figures are the frame's";
    EXPECT_TRUE(Graphics::DrawFrame({}, false));
    red->GetTransform()->SetPosition({0.1f, 0, 0});
    EXPECT_TRUE(Graphics::DrawFrame({}, true));
}

} // namespace

#include "drawing_test.h"

#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <functional>

using namespace Velder;
using namespace Testing;

namespace {

class KeptFrameTest : public DrawingTest {
protected:
    Ref<SpriteRenderer> SpawnSprite(const std::string& sprite, Vector3 position) {
        const Ref<SpriteRenderer> renderer =
            Spawn("SpriteRenderer: { sprite: " + sprite + " }")->GetComponent<SpriteRenderer>();
        renderer->GetTransform()->SetPosition(position);
        renderer->GetTransform()->SetLocalScale(Vector3::One * 0.2f);
        return renderer;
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

/*
 * Draws whole frames and checks the colours of chosen pixels, and in some tests the number of draw
 * calls too. A typical test adds a camera, spawns entities from short texts, captures a frame,
 * changes one property and captures again, so that the difference can be laid to that change. With
 * the usual camera a world x lands on column 100 + 100x, and a 100-pixel sprite at the origin
 * covers columns 50 to 149. The small classes here stand in for game code: an image effect, two
 * overlays that register themselves with Graphics while they live, and a guard that hides an
 * atlas's pictures.
 */
#include "drawing_test.h"

#include "engine/assets/resources.h"
#include "engine/render/debug_lines.h"
#include "engine/render/image_effect.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/renderers/trail_renderer.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"

#include <bit>
#include <filesystem>

using namespace Velder;
using namespace Testing;

namespace {

using FrameTest = DrawingTest;

class MaskEffect final : public ImageEffect {
public:
    void OnRenderImage(const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination) override {
        Graphics::Blit(source, destination, material);
        // Kept so that a test can tell whether the next frame hands over the same texture or a new
        // one.
        lastSource = source;
    }

    Ref<Material> material = Make<Material>("Hidden/ScreenTransitionImageEffect");
    Ref<RenderTexture> lastSource;
};

class ClippedOverlay final : public IDrawable {
public:
    // Graphics is handed the object itself, so the destructor has to take it out again before it
    // is gone.
    ClippedOverlay() { Graphics::Add(*this); }
    ~ClippedOverlay() override { Graphics::Remove(*this); }

    void Submit(DrawList& list) override {
        // Submit is called for lists other than the overlay's as well; without this test the quad
        // would also go into those.
        if (list.IsOverlay()) {
            Geometry screen;
            screen.AddQuad({0, 0, 200, 100}, {}, Color::White);
            list.BeginGroup({});
            // The quad fills the screen and the clip does the cutting. Doubled by the matrix, {5,
            // 10, 10, 10} becomes {10, 20, 20, 20}: columns 10 to 29 and rows 20 to 39.
            list.Add(screen, {}, {.clip = list.ToPixels({5, 10, 10, 10}, Matrix4::TRS({}, {}, Vector3::One * 2))});
        }
    }
};

/// On the left a quad that fades from red to green; on the right, in a call of its own, a red and a green triangle.
class ColouredOverlay final : public IDrawable {
public:
    ColouredOverlay() { Graphics::Add(*this); }
    ~ColouredOverlay() override { Graphics::Remove(*this); }

    void Submit(DrawList& list) override {
        if (!list.IsOverlay()) {
            return;
        }
        Geometry fade;
        fade.AddQuad({0, 0, 100, 100}, {}, Color::Red);
        // Vertices 2 and 3 are the corners on the quad's right edge, which makes the fade run from
        // left to right.
        fade.vertices[2].color = fade.vertices[3].color = Color::Green;
        Geometry halves;
        const auto corner = [](float x, float y, Color color) { return Vertex{.position = {x, y, 0}, .color = color}; };
        halves.AddTriangle(corner(100, 0, Color::Red), corner(100, 100, Color::Red), corner(150, 50, Color::Red));
        halves.AddTriangle(corner(200, 0, Color::Green), corner(200, 100, Color::Green), corner(150, 50, Color::Green));
        list.BeginGroup({});
        list.Add(fade, {}, {});
        // The clip cuts nothing off, as both triangles lie between x 100 and 200, but it differs
        // from the fade's, which has none.
        list.Add(halves, {}, {.clip = Rect{100, 0, 100, 100}});
    }
};

TEST_F(FrameTest, ColoursBlendAcrossATriangleOnlyWhereItsCornersDiffer) {
    const ColouredOverlay overlay;
    const Picture frame = Capture();
    const Pixel middle = frame.At(50, 50);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.g, 128, 8);
    // The centre of column 5 is 5.5 hundredths along the fade, where red is still about 241.
    EXPECT_GT(frame.At(5, 50).r, 240);
    // Both triangles belong to one geometry and differ in colour from each other, yet neither may
    // bleed into the other, since the three corners of each agree.
    EXPECT_TRUE(Shows(frame, 110, 50, Red));
    EXPECT_TRUE(Shows(frame, 190, 50, Green));
}

TEST_F(FrameTest, SpritesSortByLayerThenOrderThenDistance) {
    AddCamera();
    const Ref<SpriteRenderer> red = Spawn("SpriteRenderer: { sprite: Test/red }")->GetComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> green = Spawn("SpriteRenderer: { sprite: Test/green }")->GetComponent<SpriteRenderer>();
    // With layer, order and distance equal, the sprite spawned later lies on top.
    EXPECT_TRUE(Shows(Capture(), 100, 50, Green));
    // Nearer to the camera at z -10. The steps below leave this advantage in place, so each shows
    // that its key outranks the one before: order 1 beats nearness, and the layer Chips beats
    // order 1.
    red->GetTransform()->SetPosition({0, 0, -1});
    EXPECT_TRUE(Shows(Capture(), 100, 50, Red));
    green->sortingOrder = 1;
    EXPECT_TRUE(Shows(Capture(), 100, 50, Green));
    red->SetSortingLayerName("Chips");
    EXPECT_TRUE(Shows(Capture(), 100, 50, Red));
    red->SetEnabled(false);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Green));
}

TEST_F(FrameTest, ASpriteDrawnSmallerThanItsTextureShowsASmallerMipLevel) {
    // Columns of white, black, black, white: a pixel over four texels is grey only when a smaller level is read.
    Picture stripes(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            stripes.At(x, y) = x % 4 == 1 || x % 4 == 2 ? Black : White;
        }
    }
    const auto texture = Make<Texture>(std::move(stripes));
    AddCamera();
    const Ref<SpriteRenderer> sprite = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
    sprite->SetSprite(Make<Sprite>(texture, Rect{0, 0, 64, 64}));
    // At full size the sprite starts at column 68, so column 100 shows texel 32, a white one, and
    // column 101 shows texel 33, a black one.
    EXPECT_TRUE(Shows(Capture(), 100, 50, White));
    EXPECT_TRUE(Shows(Capture(), 101, 50, Black));
    sprite->GetTransform()->SetLocalScale(Vector3::One * 0.25f);
    // At a quarter of the size column 100 spans texels 32 to 35, two white and two black, which
    // average to 128. Read from the full level, its centre would fall between 33 and 34 and come
    // out black.
    EXPECT_TRUE(Shows(Capture(), 100, 50, {128, 128, 128, 255}));
}

TEST_F(FrameTest, CamerasStackByDepthAndSeeOnlyTheirLayers) {
    const Ref<Camera> upper = AddCamera();
    upper->depth = 1;
    // Clearing depth alone keeps the colours that the lower camera has drawn.
    upper->clearFlags = CameraClearFlags::Depth;
    upper->cullingMask = LayerMask::Of({"UI"});
    const Ref<Camera> lower = AddCamera();
    lower->backgroundColor = Color::Blue;
    lower->cullingMask = LayerMask::Of({"Default"});
    Spawn("{ layer: UI, position: [0.5, 0, 5], SpriteRenderer: { sprite: Test/green } }");
    Spawn("{ MeshFilter: { mesh: Meshes/Quad }, MeshRenderer: { material: Materials/Opaque, color: red } }");

    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 25, 50, Blue));
    EXPECT_TRUE(Shows(frame, 75, 50, Red));
    // The quad reaches column 149 and the sprite begins at column 100, so they overlap here. Green
    // wins although it is farther away, because its camera draws later and has cleared the depth
    // the quad left.
    EXPECT_TRUE(Shows(frame, 125, 50, Green));
}

/// Puts the pictures of an atlas out of reach while it lives, and back when it goes.
class PicturesAway {
public:
    explicit PicturesAway(const std::string& folder) {
        for (const std::filesystem::directory_entry& item : std::filesystem::directory_iterator(folder)) {
            if (item.path().extension() == ".png") {
                _moved.push_back(item.path());
                // The new name ends in ".away", so if the running iteration comes across the
                // renamed file, the test for ".png" passes over it.
                std::filesystem::rename(item.path(), item.path().string() + ".away");
            }
        }
    }
    ~PicturesAway() {
        for (const std::filesystem::path& picture : _moved) {
            std::filesystem::rename(picture.string() + ".away", picture);
        }
    }

private:
    // The original paths; the destructor adds the ending again to find each file and rename it
    // back.
    std::vector<std::filesystem::path> _moved;
};

TEST_F(FrameTest, ACameraUnderOneThatCoversTheScreenDrawsAndReadsNothingUntilItIsUncovered) {
    const Ref<Camera> cover = AddCamera();
    cover->depth = 1;
    cover->clearFlags = CameraClearFlags::Depth;
    cover->cullingMask = LayerMask::Of({"UI"});
    cover->coversScreen = true;
    const Ref<Camera> covered = AddCamera();
    covered->backgroundColor = Color::Blue;
    covered->cullingMask = LayerMask::Of({"Default"});
    OffscreenContext::Ensure();
    {
        // A picture read now would be found missing, and show as the placeholder once uncovered.
        const PicturesAway away(AtlasFolder("Test"));
        Spawn("SpriteRenderer: { sprite: Test/red }");
        // Black rather than blue: the covered camera does not even clear to its background, and
        // the covering one clears depth alone.
        EXPECT_TRUE(Shows(Capture(), 100, 50, Black));
        // The sprite is not on the UI layer, so the covering camera has nothing to draw either.
        EXPECT_EQ(Graphics::Statistics().drawCalls, 0);
    }
    cover->coversScreen = false;
    // The pictures are back by now, so this first real read of the sprite finds them.
    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 100, 50, Red));
    EXPECT_TRUE(Shows(frame, 10, 50, Blue));
}

TEST_F(FrameTest, OnlyTheCamerasDrawnOnTheScreenBeforeACoverAreCoveredAndALayerOnlyWhenAllThatSeeItAre) {
    constexpr int kBoard = 8, kFlights = 9, kInTexture = 10, kUnseen = 11;
    // The order of the calls below matters: cameras of equal depth rank by when they were enabled,
    // and three of these share depth 1.
    const auto camera = [this](float depth, int layer) {
        const Ref<Camera> added = AddCamera();
        added->depth = depth;
        added->cullingMask = LayerMask(1 << layer);
        return added;
    };
    const Ref<Camera> below = camera(0, kBoard);
    const Ref<Camera> alongsideBefore = camera(1, kFlights);
    const Ref<Camera> cover = camera(1, Layers::UI);
    const Ref<Camera> alongsideAfter = camera(1, kFlights);
    const Ref<Camera> above = camera(2, kBoard);
    const Ref<Camera> intoTexture = camera(0, kInTexture);
    // Its depth of 0 would put it under the cover, but it draws into a texture and not on the
    // screen.
    intoTexture->targetTexture = Make<RenderTexture>(20, 10);
    EXPECT_FALSE(below->IsCovered()) << "until something covers the screen";

    cover->coversScreen = true;
    EXPECT_TRUE(below->IsCovered());
    EXPECT_TRUE(alongsideBefore->IsCovered()) << "cameras of one depth draw in the order they were enabled";
    EXPECT_FALSE(cover->IsCovered());
    EXPECT_FALSE(alongsideAfter->IsCovered());
    EXPECT_FALSE(above->IsCovered());
    EXPECT_FALSE(intoTexture->IsCovered());
    EXPECT_FALSE(Camera::IsLayerCovered(kBoard)) << "the camera above sees it too";
    EXPECT_FALSE(Camera::IsLayerCovered(kFlights));
    EXPECT_FALSE(Camera::IsLayerCovered(kInTexture));
    EXPECT_FALSE(Camera::IsLayerCovered(kUnseen)) << "nobody sees it, and nothing says it is hidden";

    // Once these two are off, the remaining viewers of both layers are covered ones, so the layers
    // count as covered.
    above->SetEnabled(false);
    alongsideAfter->SetEnabled(false);
    EXPECT_TRUE(Camera::IsLayerCovered(kBoard));
    EXPECT_TRUE(Camera::IsLayerCovered(kFlights));
    cover->SetEnabled(false);
    EXPECT_FALSE(below->IsCovered());
    EXPECT_FALSE(Camera::IsLayerCovered(kBoard));
}

TEST_F(FrameTest, OpaqueMeshesHideWhatIsBehindThemWhateverItsOrder) {
    AddCamera();
    Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: { material: Materials/Opaque, color: red } }");
    Spawn("{ position: [0.5, 0, 2], SpriteRenderer: { sprite: Test/green, sortingOrder: 9 } }");
    Spawn("{ position: [-0.5, 0, -2], SpriteRenderer: { sprite: Test/blue, sortingOrder: -9 } }");
    // This sprite is nearest to the camera and large enough to fill the view, yet none of it may
    // show at columns 125 and 175. So the Sky layer has to be drawn before the rest, and without
    // leaving depth behind that would reject the cube.
    Spawn("{ position: [0, 0, -5], scale: 9, SpriteRenderer: { sprite: Test/blue, sortingLayer: Sky } }");

    const Picture frame = Capture();
    // Blue lies in front of the cube at z -2, so it shows in spite of its order of -9.
    EXPECT_TRUE(Shows(frame, 75, 50, Blue));
    // The green sprite spans columns 100 to 199, but here the cube is in front of it, and its
    // order of 9 does not help.
    EXPECT_TRUE(Shows(frame, 125, 50, Red));
    EXPECT_TRUE(Shows(frame, 175, 50, Green));
}

TEST_F(FrameTest, SpritesOfOneAtlasTakeOneCallUntilAnotherMaterialComesBetween) {
    AddCamera();
    std::vector<Ref<SpriteRenderer>> sprites;
    for (const std::string name : {"red", "green", "blue"}) {
        sprites.push_back(Spawn("SpriteRenderer: { sprite: Test/" + name + " }")->GetComponent<SpriteRenderer>());
    }
    // A tint set through the sprite's own material does not split the call, and must not leak into
    // the material the others share.
    sprites[1]->OwnMaterial()->SetTint(Color::Gray);
    Capture();
    EXPECT_EQ(Graphics::Statistics().drawCalls, 1);
    EXPECT_EQ(sprites[0]->SharedMaterial()->Tint(), Color::White);

    sprites[1]->SetMaterial(Resources::Load<Material>("Materials/Grey"));
    Capture();
    // The three sprites lie on the same spot, so red and blue cannot be joined past the grey one
    // without changing what is on top: three calls.
    EXPECT_EQ(Graphics::Statistics().drawCalls, 3);
}

TEST_F(FrameTest, SpritesOfOneAtlasShareACallAcrossOthersThatCoverNoneOfTheirPixelsAndOverlapsKeepTheirOrder) {
    AddCamera();
    BuildAtlas("Other", {{"blue", Square(100, "#00f")}, {"white", Square(100, "#fff")}});
    // Four squares of 40 pixels in a row, of the two atlases in turn.
    std::vector<Ref<SpriteRenderer>> sprites;
    for (const std::string name : {"Test/red", "Other/blue", "Test/green", "Other/white"}) {
        const Ref<SpriteRenderer> sprite =
            Spawn("SpriteRenderer: { sprite: " + name + " }")->GetComponent<SpriteRenderer>();
        sprite->GetTransform()->SetLocalScale(Vector3::One * 0.4f);
        // The centres fall on columns 25, 75, 125 and 175. At 40 pixels wide, the squares leave
        // gaps of 10 columns between them.
        sprite->GetTransform()->SetLocalPosition({-0.75f + 0.5f * static_cast<float>(sprites.size()), 0, 0});
        sprites.push_back(sprite);
    }
    Picture shown = Capture();
    // One call for each atlas, since no square covers another and the order between them cannot be
    // seen.
    EXPECT_EQ(Graphics::Statistics().drawCalls, 2);
    EXPECT_TRUE(Shows(shown, 25, 50, Red));
    EXPECT_TRUE(Shows(shown, 75, 50, Blue));
    EXPECT_TRUE(Shows(shown, 125, 50, Green));
    EXPECT_TRUE(Shows(shown, 175, 50, White));

    // Green over half of blue, which is drawn before it: green stays in its own call, after blue's, and on top.
    sprites[2]->GetTransform()->SetLocalPosition({-0.05f, 0, 0});
    shown = Capture();
    // Green now spans columns 75 to 114 and blue 55 to 94. The calls are red, then blue with
    // white, then green: white may still join blue, as it touches no pixel of green.
    EXPECT_EQ(Graphics::Statistics().drawCalls, 3);
    EXPECT_TRUE(Shows(shown, 70, 50, Blue));
    EXPECT_TRUE(Shows(shown, 90, 50, Green));
    EXPECT_TRUE(Shows(shown, 175, 50, White));
}

// Software drawing builds its routine for textures whose sides are powers of two apart from the pictures' own, and
// the first colour drawn alone then waited for it to be built: 28 ms at the breeding ground's first frame.
TEST_F(FrameTest, AColourAloneIsDrawnFromATextureShapedAsThePicturesAre) {
    const Ref<Texture>& white = Texture::White();
    EXPECT_FALSE(std::has_single_bit(static_cast<unsigned>(white->Width())));
    EXPECT_FALSE(std::has_single_bit(static_cast<unsigned>(white->Height())));
}

TEST_F(FrameTest, RenderersAndMaterialsColourASpriteAsTheySay) {
    AddCamera()->backgroundColor = Color::Blue;
    // Column 75 falls in the red half, or the green one when flipped. Half alpha mixes red 128
    // with blue 127 from behind, while a tint of 0.5 darkens red to 128 and lets no blue through.
    // Additive sums red and blue, grey gives red its usual weight of 0.299, which makes 76, and a
    // hue turn of 120 degrees makes red green before the value halves it.
    const std::pair<const char*, Pixel> cases[] = {
        {"flipX: false", Red},
        {"flipX: true", Green},
        {"alpha: 0.5", {128, 0, 127, 255}},
        {"material: { color: [0.5, 1, 1] }", {128, 0, 0, 255}},
        {"material: Materials/Additive", {255, 0, 255, 255}},
        {"material: Materials/Grey", {76, 76, 76, 255}},
        {"material: { shader: Sprites/HSV, floats: { _Hue: 120, _Value: 0.5 } }", {0, 128, 0, 255}},
    };
    for (const auto& [fields, expected] : cases) {
        const Ref<VelderEntity> sprite = Spawn(std::string("SpriteRenderer: { sprite: Test/halves, ") + fields + " }");
        EXPECT_TRUE(Shows(Capture(), 75, 50, expected)) << fields;
        // Destroyed at once, or this sprite would still be drawn in the next case's frame.
        DestroyImmediate(sprite);
    }
}

TEST_F(FrameTest, ARendererWithAWorldClipShowsOnlyWhatLiesInside) {
    AddCamera()->backgroundColor = Color::Blue;
    const Ref<SpriteRenderer> red = Spawn("SpriteRenderer: { sprite: Test/red }")->GetComponent<SpriteRenderer>();
    // Everything left of the world's vertical axis.
    red->worldClip = Rect{-10, -10, 10, 20};
    Picture shown = Capture();
    EXPECT_TRUE(Shows(shown, 75, 50, Red));
    EXPECT_TRUE(Shows(shown, 125, 50, Blue));
    red->worldClip.reset();
    EXPECT_TRUE(Shows(Capture(), 125, 50, Red));
}

TEST_F(FrameTest, WhatShowsThroughASpriteDependsOnItsOwnPixelsAndTint) {
    // Opaque pictures are drawn without blending; the blue behind must still show wherever a sprite is not opaque.
    Picture opaque(100, 100, Red);
    Picture halfClear(100, 100, Red);
    for (int y = 0; y < 100; ++y) {
        for (int x = 50; x < 100; ++x) {
            halfClear.At(x, y) = {};
        }
    }
    AddCamera()->backgroundColor = Color::Blue;
    const Ref<SpriteRenderer> sprite = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
    sprite->SetSprite(Make<Sprite>(Make<Texture>(std::move(opaque)), Rect{0, 0, 100, 100}));
    EXPECT_TRUE(Shows(Capture(), 75, 50, Red));
    // The texture stays opaque and just the tint changes. A choice made from the texture alone
    // would skip blending and show solid red.
    sprite->SetAlpha(0.5f);
    EXPECT_TRUE(Shows(Capture(), 75, 50, {128, 0, 127, 255}));
    sprite->SetAlpha(1);
    // Now the reverse: the tint is opaque again and the clear pixels in the texture have to bring
    // blending back.
    sprite->SetSprite(Make<Sprite>(Make<Texture>(std::move(halfClear)), Rect{0, 0, 100, 100}));
    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 75, 50, Red));
    EXPECT_TRUE(Shows(frame, 125, 50, Blue));
}

TEST_F(FrameTest, TheSecondUvSetChoosesBetweenAreaAndBorderAndBothFacesShow) {
    AddCamera();
    // The two triangles wind in opposite directions, so culling one face would lose one of them.
    // On the left a negative uv2 picks the area, whose uv of 1.25 wraps round to 0.25, the red
    // half. On the right uv2 picks the border and reads it at 0.9, the green half.
    Spawn(R"(
MeshFilter:
  mesh:
    vertices: [[-1, -1], [-1, 1], [0, 0], [1, -1], [1, 1], [0, 0]]
    triangles: [0, 1, 2, 3, 4, 5]
    uv: [[1.25, 0], [1.25, 0], [1.25, 0]]
    uv2: [[-1, 0], [-1, 0], [-1, 0], [0.9, 0.5], [0.9, 0.5], [0.9, 0.5]]
MeshRenderer:
  material: { shader: Mesh/Cells, texture: Test/halves, textures: { _BorderTex: Test/halves } }
)");
    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 20, 50, Red));
    EXPECT_TRUE(Shows(frame, 180, 50, Green));
}

TEST_F(FrameTest, TheShadeLeavesTopsBrightAndDarkensUndersides) {
    AddCamera();

    Spawn("{ MeshFilter: { mesh: Meshes/Cube }, MeshRenderer: { material: Materials/Shaded } }");
    const Ref<Transform> eye = Camera::Main()->GetTransform();
    // Ten units up and turned by 90 degrees, the camera looks straight down on the cube's top; the
    // second pose mirrors this and looks up at its underside.
    eye->SetPosition({0, 10, 0});
    eye->SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Shows(Capture(), 100, 50, White));
    eye->SetPosition({0, -10, 0});
    eye->SetEulerAngles({-90, 0, 0});
    // An upper bound and no exact shade, so the shading may be tuned as long as undersides stay
    // clearly darker than the white top.
    EXPECT_LT(Capture().At(100, 50).r, 150);
}

TEST_F(FrameTest, OverlayGeometryIsInPixelsAndKeepsToItsClip) {
    const ClippedOverlay overlay;
    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 10, 20, White));
    EXPECT_TRUE(Shows(frame, 29, 39, White));
    // One column left of the clip, and below one row beyond its last, so an error of a single
    // pixel fails the test.
    EXPECT_TRUE(Shows(frame, 9, 20, Black));
    EXPECT_TRUE(Shows(frame, 29, 40, Black));
}

TEST_F(FrameTest, ACameraRendersIntoATextureThatCanBeReadBack) {
    const Ref<Camera> camera = AddCamera();
    camera->backgroundColor = Color::Blue;
    camera->targetTexture = Make<RenderTexture>(40, 20);
    Spawn("{ position: [0, 0.5], SpriteRenderer: { sprite: Test/red } }");
    camera->Render();
    // This has to come before the context is ensured; the texture then reads back as empty pixels,
    // without even the blue background.
    EXPECT_TRUE(Shows(camera->targetTexture->ReadPixels(), 20, 15, {})) << "nothing draws without a context";

    OffscreenContext::Ensure();
    camera->Render();
    const Picture picture = camera->targetTexture->ReadPixels();
    // The view is one unit high, so 20 rows make a unit and the sprite at y 0.5 fills the half
    // with y above 0. Row 15 is in it and row 5 is not, so rows count from the bottom.
    EXPECT_TRUE(Shows(picture, 20, 15, Red));
    EXPECT_TRUE(Shows(picture, 20, 5, Blue));
}

TEST_F(FrameTest, AMaskTransitionCoversTheDarkPartsOfItsMaskFirst) {
    const Ref<Camera> camera = AddCamera();
    camera->backgroundColor = Color::White;
    const Ref<Material> material = camera->Entity()->AddComponent<MaskEffect>()->material;
    material->SetColor("_MaskColor", Color::Blue);
    material->SetFloat("_MaskValue", 0.5f);
    // Half white and half blue: red and green drop to 128 while blue stays at 255.
    EXPECT_TRUE(Shows(Capture(), 50, 50, {128, 128, 255, 255})) << "without a mask it fades";

    material->SetTexture("_MaskTex", Resources::Load<Texture>("Test/halves"));
    // The mask's green half counts as dark and its red half as light, so at 0.5 the right side is
    // covered and the left still bare.
    EXPECT_TRUE(Shows(Capture(), 50, 50, White));
    EXPECT_TRUE(Shows(Capture(), 150, 50, Blue));
    material->EnableKeyword("INVERT_MASK");
    EXPECT_TRUE(Shows(Capture(), 50, 50, Blue));
    // The ends of the range must hold for the inverted mask too: 0 leaves bare even the part that
    // is covered first, and 1 covers even the part that comes last.
    material->SetFloat("_MaskValue", 0);
    EXPECT_TRUE(Shows(Capture(), 50, 50, White));
    material->SetFloat("_MaskValue", 1);
    EXPECT_TRUE(Shows(Capture(), 150, 50, Blue));
}

TEST_F(FrameTest, TheCopyOfTheScreenForImageEffectsIsKeptWhileTheyRunAndLeavesTheDeviceAfter) {
    const Ref<Camera> camera = AddCamera();
    camera->backgroundColor = Color::White;
    const Ref<MaskEffect> effect = camera->Entity()->AddComponent<MaskEffect>();
    effect->material->SetColor("_MaskColor", Color::Blue);
    effect->material->SetFloat("_MaskValue", 1);
    EXPECT_TRUE(Shows(Capture(), 50, 50, Blue));
    // This reference keeps the texture object alive after the effect lets go of it. It can still
    // be asked for its levels below, and a later texture cannot take its address and pass for it.
    const Ref<RenderTexture> copy = effect->lastSource;
    ASSERT_TRUE(copy);
    Capture();
    EXPECT_EQ(effect->lastSource, copy) << "made again for the next frame";
    EXPECT_GT(copy->LevelsOnDevice(), 0);

    effect->SetEnabled(false);
    // It takes a frame without the effect for the copy to leave the device, so the capture must
    // come before the check.
    EXPECT_TRUE(Shows(Capture(), 50, 50, White));
    EXPECT_EQ(copy->LevelsOnDevice(), 0) << "still held after the effect ended";

    effect->SetEnabled(true);
    EXPECT_TRUE(Shows(Capture(), 50, 50, Blue));
    EXPECT_NE(effect->lastSource, copy);
}

TEST_F(FrameTest, TexturesComeBackInANewContext) {
    AddCamera();
    Spawn("SpriteRenderer: { sprite: Test/red }");
    Capture();
    // Drops the context after the sprite's texture has been used in it. Capture ensures a new one,
    // in which the texture has to be made again.
    OffscreenContext::Release();
    EXPECT_TRUE(Shows(Capture(), 100, 50, Red));
}

TEST_F(FrameTest, ATrailFollowsItsEntityAndFadesWithTime) {
    AddCamera();
    const Ref<VelderEntity> comet =
        Spawn("{ position: [-0.8, 0], TrailRenderer: { time: 0.5, startColor: red, endColor: red } }");
    // A frame has to run before the move so that the trail gets a point at the start, and another
    // after it for the end. Between them it spans columns 20 to 180.
    RunFrames(1);
    comet->GetTransform()->SetPosition({0.8f, 0});
    RunFrames(1);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Red));
    // Ten rows off the middle is 0.1 units, already outside the trail's width.
    EXPECT_TRUE(Shows(Capture(), 100, 60, Black));
    // Longer than the trail's time of 0.5 seconds, so the points of the move have expired.
    RunSeconds(0.6f);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Black));
}

TEST_F(FrameTest, ATrailWithAClipAreaShowsOnlyInFrontOfIt) {
    AddCamera();
    const Ref<VelderEntity> comet =
        Spawn("{ position: [-0.8, 0], TrailRenderer: { time: 0.5, startColor: red, endColor: red } }");
    // The area starts at x 0.2, which is column 120. Columns 115 and 125 test either side of that
    // edge, although the trail itself begins at column 20.
    comet->GetComponent<TrailRenderer>()->clipArea = Rect{0.2f, -0.5f, 1, 1};
    RunFrames(1);
    comet->GetTransform()->SetPosition({0.8f, 0});
    RunFrames(1);
    const Picture frame = Capture();
    EXPECT_TRUE(Shows(frame, 150, 50, Red));
    EXPECT_TRUE(Shows(frame, 125, 50, Red));
    EXPECT_TRUE(Shows(frame, 115, 50, Black));
    EXPECT_TRUE(Shows(frame, 60, 50, Black));
}

TEST_F(FrameTest, DebugLinesShowOnlyWhenEnabledAndForTheirDuration) {
    AddCamera();
    DebugLines::DrawLine({-1, 0}, {1, 0}, Color::Red, 1);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Black));
    DebugLines::SetEnabled(true);
    // Drawn again now that lines are enabled, with a duration of 1 second.
    DebugLines::DrawLine({-1, 0}, {1, 0}, Color::Red, 1);
    RunSeconds(0.5f);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Red));
    // Together with the 0.5 seconds before, this makes 1.1, just past the line's duration.
    RunSeconds(0.6f);
    EXPECT_TRUE(Shows(Capture(), 100, 50, Black));
}

} // namespace

/*
 * Builds atlases from small SVG drawings, loads them as sprites and textures, and checks both the
 * numbers and the drawn pixels. An atlas has to be built before its sprites are loaded, and tests
 * of broken pages damage the page file before anything is drawn. The drawing tests capture whole
 * frames, so bleeding edges, placeholders and differences between two ways of drawing show up as
 * pixels. Two tests at the end cover halving and making textures from bytes.
 */
#include "drawing_test.h"

#include "engine/assets/resources.h"
#include "engine/core/files.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite_atlas.h"

#include <gmock/gmock.h>

#include <set>

using namespace Velder;
using namespace Testing;

namespace {

using ArtTest = DrawingTest;

TEST_F(ArtTest, ASpriteKnowsItsMeasuresWithoutAnyPictureBeingRead) {
    BuildAtlas("Deep/Er", {{"panel", Svg(80, 40, "", R"(data-border="1 2 3 4" data-pivot="0.5 0" data-ppu="200")")}});
    // With the page gone, the measures below can come only from what was stored beside it.
    std::filesystem::remove(AtlasFolder("Deep/Er") + "/atlas.0.png");

    const Ref<Sprite> sprite = Resources::Load<Sprite>("Deep/Er/panel");
    EXPECT_EQ(sprite->Name(), "panel");
    EXPECT_EQ(sprite->Border(), (Vector4{1, 2, 3, 4}));
    // At 200 pixels a unit, 80 by 40 is 0.4 by 0.2. The pivot in the middle of the bottom edge
    // puts the left side at -0.2 and the bottom at 0.
    EXPECT_EQ(sprite->LocalRect(), (Rect{-0.2f, 0, 0.4f, 0.2f}));
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Deep/Er")->GetSprite("panel"), sprite);
    EXPECT_FALSE(Resources::Load<Sprite>("Deep/Er/other"));
    // A path that climbs out of its folder finds nothing, even if it would lead to another atlas.
    EXPECT_FALSE(Resources::Load<Sprite>("Deep/../Test/red"));
}

// The large picture fills a texture by itself, and the seventeen tiles do not fit on one page but
// do on two, which makes three textures.
TEST_F(ArtTest, BigPicturesStandAloneAndSmallOnesSpillOntoFurtherPages) {
    std::map<std::string, std::string> drawings{{"sky", Svg(1280, 720, "")}};
    for (int index = 0; index < 17; ++index) {
        drawings["tile" + std::to_string(index)] = Svg(500, 500, "");
    }
    BuildAtlas("Many", drawings);

    EXPECT_EQ(Resources::Load<Sprite>("Many/sky")->Uv(), (Rect{0, 0, 1, 1}));
    const std::vector<Ref<Sprite>> sprites = Resources::Load<SpriteAtlas>("Many")->Sprites();
    std::set<const Texture*> textures;
    for (const Ref<Sprite>& sprite : sprites) {
        textures.insert(sprite->GetTexture().Get());
        for (const Ref<Sprite>& other : sprites) {
            // Two sprites may share a texture, but then their rectangles on it must not overlap.
            EXPECT_FALSE(other != sprite && other->GetTexture() == sprite->GetTexture() &&
                         other->TextureRect().Overlaps(sprite->TextureRect()));
        }
    }
    EXPECT_EQ(textures.size(), 3u);
}

TEST_F(ArtTest, ASmallPictureThatAsksForAFileOfItsOwnGetsOneAndTheOthersStillShareAPage) {
    BuildAtlas(
        "Apart",
        {{"alone", Svg(40, 40, "", R"(data-alone="true")")}, {"a", Square(40, "#f00")}, {"b", Square(40, "#0f0")}});
    const Ref<Sprite> alone = Resources::Load<Sprite>("Apart/alone");
    // A rectangle over the whole texture, whose size is exactly the drawing's, means that nothing
    // else is stored with it.
    EXPECT_EQ(alone->Uv(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(alone->GetTexture()->Size(), (Vector2{40, 40}));
    EXPECT_EQ(Resources::Load<Sprite>("Apart/a")->GetTexture(), Resources::Load<Sprite>("Apart/b")->GetTexture());
    EXPECT_NE(Resources::Load<Sprite>("Apart/a")->GetTexture(), alone->GetTexture());
}

TEST_F(ArtTest, APictureOnAPageCanBeDrawnFromItsOwnFileAndLooksTheSame) {
    BuildAtlas("Both",
               {{"ring", Svg(64, 48, R"(<circle cx="30" cy="24" r="20" fill="none" stroke="#e33" stroke-width="6"/>)",
                             R"(data-pivot="0.25 0" data-ppu="32" data-border="2 4 6 8")")},
                {"a", Square(40, "#0f0")}});
    const Ref<SpriteAtlas> atlas = Resources::Load<SpriteAtlas>("Both");
    const Ref<Sprite> onPage = atlas->GetSprite("ring");
    const Ref<Sprite> alone = atlas->GetSpriteAlone("ring");
    ASSERT_TRUE(alone);
    // Asking twice gives the same sprite, and a name the atlas does not have gives none.
    EXPECT_EQ(atlas->GetSpriteAlone("ring"), alone);
    EXPECT_FALSE(atlas->GetSpriteAlone("other"));
    EXPECT_EQ(alone->Uv(), (Rect{0, 0, 1, 1}));
    EXPECT_NE(alone->GetTexture(), onPage->GetTexture());
    EXPECT_EQ(alone->GetTexture(), atlas->GetTexture("ring"));
    // Both sprites must have the same size, pivot and border, so that one can replace the other
    // without anything moving.
    EXPECT_EQ(alone->LocalRect(), onPage->LocalRect());
    EXPECT_EQ(alone->Border(), onPage->Border());

    AddCamera();
    const Ref<VelderEntity> shown = Spawn("{ position: [0.01, 0.02], SpriteRenderer: { sprite: Both/ring } }");
    for (const float scale : {1.6f, 1.f, 0.7f, 0.3f}) {
        shown->GetTransform()->SetLocalScale(Vector3::One * scale);
        shown->GetComponent<SpriteRenderer>()->SetSprite(onPage);
        const Picture fromThePage = Capture();
        // Makes sure the red ring is really visible; otherwise two empty frames would count as
        // equal.
        ASSERT_GT(
            std::ranges::count_if(fromThePage.Pixels(), [](Pixel pixel) { return pixel.r > 150 && pixel.g < 90; }), 20)
            << scale;
        // Swaps the sprite on the same entity, so the transform and camera stay the same and the
        // frames must match pixel for pixel.
        shown->GetComponent<SpriteRenderer>()->SetSprite(alone);
        EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), fromThePage.Pixels())) << scale;
    }
}

TEST_F(ArtTest, NeighboursOnAPageNeverBleedAtAnyScale) {
    BuildAtlas("Tight", {{"a", Square(37, "#0f0")}, {"b", Square(37, "#f00")}, {"c", Square(37, "#00f")}});
    // The background has the sprite's own red. Its edges then blend red with red, and any other
    // colour in the frame must have come from a neighbour or from the gaps of the page.
    AddCamera()->backgroundColor = Color::Red;
    const Ref<VelderEntity> sprite = Spawn("{ position: [0.003, 0.002], SpriteRenderer: { sprite: Tight/b } }");
    for (const float scale : {2.3f, 1.f, 0.43f, 0.2f}) {
        sprite->GetTransform()->SetLocalScale(Vector3::One * scale);
        const Picture frame = Capture();
        EXPECT_TRUE(std::ranges::all_of(frame.Pixels(), [](Pixel pixel) { return pixel == Red; })) << scale;
    }
}

TEST_F(ArtTest, ARebuildDrawsOnlyWhatChangedAndDropsWhatWasRemoved) {
    const auto cachedPictures = [&] {
        // Counts the cache's entries. The tests look at the difference between two counts, because
        // the folder may hold entries of other atlases already.
        return std::distance(std::filesystem::directory_iterator(DataDirectory() + "/art-cache"), {});
    };
    BuildAtlas("Again", {{"a", Square(8, "#123")}, {"b", Square(8, "#456")}, {"c", Square(8, "#789")}});
    const auto before = cachedPictures();
    // Drawing a is unchanged and comes from the cache, b has a new colour, and c is gone. That
    // leaves one new drawing and a new page, so the count grows by 2.
    BuildAtlas("Again", {{"a", Square(8, "#123")}, {"b", Square(8, "#fff")}});

    EXPECT_EQ(cachedPictures() - before, 2) << "one drawing and the page";
    EXPECT_FALSE(Resources::Load<Sprite>("Again/c"));
    EXPECT_TRUE(Shows(Resources::Load<Texture>("Again/b")->ReadPixels(), 4, 4, White));
}

TEST_F(ArtTest, AFaultyDrawingFailsTheBuildByName) {
    // One drawing breaks off inside its first tag, and the other gives two border widths where
    // four belong. Both errors must name the file, so that it can be found among many.
    for (const std::string& svg : {std::string("<svg"), Svg(8, 8, "", R"(data-border="1 2")")}) {
        EXPECT_THAT([&] { BuildAtlas("Bad", {{"broken", svg}}); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("broken.svg")));
    }
}

TEST_F(ArtTest, ADamagedPageIsLoggedAndShowsAPlaceholder) {
    Files::WriteAtomically(AtlasFolder("Test") + "/atlas.0.png", "not a picture");
    // Announced before drawing, since the page is read and the error logged while the frame is
    // made.
    ExpectLoggedError("atlas.0.png is missing or damaged");
    AddCamera();
    Spawn("SpriteRenderer: { sprite: Test/green }");
    const Picture frame = Capture();
    // The placeholder is magenta, a colour the green sprite cannot produce, and it has to cover a
    // good part of the frame.
    EXPECT_GT(std::ranges::count(frame.Pixels(), Pixel{255, 0, 255, 255}), 1000);
}

TEST_F(ArtTest, AMissingPageIsLoggedAndShowsAPlaceholder) {
    // The same outcome as for a damaged file, but here there is no file to open at all.
    std::filesystem::remove(AtlasFolder("Test") + "/atlas.0.png");
    ExpectLoggedError("atlas.0.png is missing or damaged");
    AddCamera();
    Spawn("SpriteRenderer: { sprite: Test/green }");
    const Picture frame = Capture();
    EXPECT_GT(std::ranges::count(frame.Pixels(), Pixel{255, 0, 255, 255}), 1000);
}

TEST_F(ArtTest, ADamagedPageIsLoggedOnceEvenWhenItsPicturesGoToANewDevice) {
    Files::WriteAtomically(AtlasFolder("Test") + "/atlas.0.png", "not a picture");
    ExpectLoggedError("atlas.0.png is missing or damaged");
    Object owner;
    int errors = 0;
    Debug::MessageLogged().Add(&owner, [&](const std::string&, const std::string&, LogType type) {
        // Counts errors and whatever ranks above them, which relies on the order of the log types.
        errors += type >= LogType::Error ? 1 : 0;
    });
    AddCamera();
    const Ref<SpriteRenderer> sign = Spawn("SpriteRenderer: { sprite: Test/green }")->GetComponent<SpriteRenderer>();
    Capture();
    // Drops the device with its textures, so the next capture has to supply the page again. The
    // placeholder must come back, both on screen and when read directly, without a second error.
    OffscreenContext::Release();
    EXPECT_GT(std::ranges::count(Capture().Pixels(), Pixel{255, 0, 255, 255}), 1000);
    EXPECT_GT(std::ranges::count(sign->GetSprite()->GetTexture()->ReadPixels().Pixels(), Pixel{255, 0, 255, 255}),
              1000);
    EXPECT_EQ(errors, 1);
}

TEST(Pictures, HalvingAveragesEachTwoByTwoAndSamplesOddSidesAtTheCentresOfTheSmallerPixels) {
    struct Case {
        int width, height, halfWidth, halfHeight;
        Pixel firstPixel;
    };
    // Red grows by 10 a column and 100 a row, green falls as red grows.
    for (const Case& size : {Case{4, 2, 2, 1, {55, 200, 7, 255}}, Case{5, 3, 2, 1, {108, 148, 7, 255}},
                             Case{1, 4, 1, 2, {50, 205, 7, 255}}, Case{1, 1, 1, 1, {0, 255, 7, 255}}}) {
        Picture picture(size.width, size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                // In the fourth row of the 1 by 4 case the value passes 255 and wraps, which does
                // not touch the one pixel checked, as that comes from rows 0 and 1.
                const auto red = static_cast<std::uint8_t>(10 * x + 100 * y);
                picture.At(x, y) = {red, static_cast<std::uint8_t>(255 - red), 7, 255};
            }
        }
        const Picture half = picture.Halved();
        EXPECT_EQ(half.Width(), size.halfWidth);
        EXPECT_EQ(half.Height(), size.halfHeight);
        EXPECT_EQ(half.At(0, 0), size.firstPixel) << size.width << "x" << size.height;
    }
}

TEST_F(ArtTest, TexturesAreMadeFromPngBytesUnlessTheyAreDamaged) {
    Picture picture(3, 2, Red);
    // Almost transparent with small colour values, which would be lost if the colour were
    // multiplied by the alpha and divided again on the way.
    picture.At(2, 1) = {1, 2, 3, 4};
    std::vector<std::uint8_t> bytes = picture.EncodePng();

    const Ref<Texture> texture = Texture::FromBytes(bytes);
    EXPECT_EQ(texture->Size(), (Vector2{3, 2}));
    EXPECT_EQ(texture->ReadPixels().At(2, 1), picture.At(2, 1));
    // Half the bytes still begin with a valid signature and header, so the damage shows only
    // further in.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(Texture::FromBytes(bytes));
}

} // namespace

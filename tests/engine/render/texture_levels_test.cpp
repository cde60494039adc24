#include "drawing_test.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/layers.h"

#include <algorithm>
#include <chrono>
#include <fmt/core.h>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace Velder;
using namespace Testing;

namespace {

/// Square pictures from the art folder, in thin stripes, so that each mip level looks different.
class TextureLevelsTest : public DrawingTest {
protected:
    TextureLevelsTest() { AddCamera(); }

    ~TextureLevelsTest() override { QualitySettings::Current().masterTextureLimit = 0; }

    /// A sprite of a texture that nothing has drawn yet, its `side` pixels shown over `pixels` pixels.
    Ref<SpriteRenderer> ShowStripes(float pixels, int side = 800) {
        std::string stripes;
        for (int x = 0; x < side; x += 4) {
            stripes += fmt::format(R"(<rect x="{}" width="2" height="{}" fill="#fff"/>)", x, side);
        }
        const std::string atlas = fmt::format("Stripes{}", ++_atlasCount);
        BuildAtlas(atlas,
                   {{"stripes",
                     Svg(side, side, fmt::format(R"(<rect width="{0}" height="{0}" fill="#000"/>)", side) + stripes)}});
        const Ref<SpriteRenderer> renderer =
            Spawn("SpriteRenderer: { sprite: " + atlas + "/stripes }")->GetComponent<SpriteRenderer>();
        renderer->GetTransform()->SetLocalScale(Vector3::One * (pixels / static_cast<float>(side)));
        return renderer;
    }

    static Texture& TextureOf(const Ref<SpriteRenderer>& renderer) { return *renderer->GetSprite()->GetTexture(); }

    /// A new renderer of the sprite, enabled with it as a scene's objects are as they wake.
    Ref<SpriteRenderer> Show(const Ref<Sprite>& sprite) {
        const Ref<SpriteRenderer> renderer = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
        renderer->SetEnabled(false);
        renderer->SetSprite(sprite);
        renderer->SetEnabled(true);
        return renderer;
    }

    static bool IsOnDevice(const Ref<Sprite>& sprite) { return sprite->GetTexture()->LevelsOnDevice() > 0; }

    /// Loads a scene of nothing but the camera that it brings, and runs the frame in which it wakes.
    void ChangeScenes(const std::string& scene) {
        WriteAsset("scenes/" + scene + ".yaml", "children: ~");
        SceneManager::LoadScene(scene);
        RunFrames(1);
        AddCamera();
    }

    /// A camera over the others that covers the screen and draws nothing itself, as a loading screen's stands over a
    /// scene that wakes beneath it.
    Ref<Camera> AddCover() {
        const Ref<Camera> cover = AddCamera();
        cover->depth = 1;
        cover->cullingMask = LayerMask();
        cover->coversScreen = true;
        return cover;
    }

    /// The sprites of three pictures of their own, shown as `ShowStripes` shows them.
    std::vector<Ref<Sprite>> ThreeStripes() {
        std::vector<Ref<Sprite>> sprites;
        for (int count = 0; count < 3; ++count) {
            sprites.push_back(ShowStripes(400)->GetSprite());
        }
        return sprites;
    }

    /// Draws frames until the device holds the texture from `level`, as a player's frames would go on.
    static bool DrawUntilTheDeviceHolds(const Ref<SpriteRenderer>& renderer, int level) {
        for (int frame = 0; frame < 2000 && TextureOf(renderer).FirstLevelOnDevice() != level; ++frame) {
            Capture();
            std::this_thread::yield();
        }
        return TextureOf(renderer).FirstLevelOnDevice() == level;
    }

    /// What the renderer shows when its sprite is drawn from a texture that holds every level.
    Picture DrawnFromEveryLevel(const Ref<SpriteRenderer>& renderer) {
        const Sprite& sprite = *renderer->GetSprite();
        const Ref<Texture> whole = Make<Texture>(sprite.GetTexture()->ReadPixels());
        const Ref<SpriteRenderer> copy = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
        copy->SetSprite(Make<Sprite>(whole, sprite.TextureRect(), sprite.Pivot(), sprite.PixelsPerUnit()));
        renderer->SetEnabled(false);
        Capture();
        EXPECT_EQ(whole->FirstLevelOnDevice(), 0);
        copy->GetTransform()->SetLocalScale(renderer->GetTransform()->LocalScale());
        Picture shown = Capture();
        copy->SetEnabled(false);
        renderer->SetEnabled(true);
        return shown;
    }

    int _atlasCount = 0;
};

TEST_F(TextureLevelsTest, APictureShownSmallHoldsOnlyTheLevelsItIsDrawnFromAndLooksTheSame) {
    struct Case {
        int side;
        float pixels;
        int firstLevel;
        int levels;
    };
    // Level 0 is drawn up to 1.93 texels a pixel, level 1 up to twice that; near each limit the finer level is kept.
    // A small picture is held whole; one that no draw shrinks, small or large, holds no smaller levels.
    for (const auto [side, pixels, firstLevel, levels] : {Case{800, 100, 2, 1},
                                                          {800, 200, 1, 2},
                                                          {800, 400, 0, 3},
                                                          {800, 800, 0, 1},
                                                          {800, 1200, 0, 1},
                                                          {256, 32, 0, 3},
                                                          {256, 256, 0, 1}}) {
        SCOPED_TRACE(pixels);
        const Ref<SpriteRenderer> renderer = ShowStripes(pixels, side);
        const Picture shown = Capture();
        EXPECT_EQ(TextureOf(renderer).FirstLevelOnDevice(), firstLevel);
        EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), levels);
        EXPECT_TRUE(std::ranges::equal(shown.Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
        renderer->SetEnabled(false);
    }
}

TEST_F(TextureLevelsTest, ADrawThatShowsAFinerLevelIsDrawnFromTheHeldOneUntilTheBackgroundReadBringsIt) {
    const Ref<SpriteRenderer> renderer = ShowStripes(200);
    Capture();
    ASSERT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 1);

    // The draw that asks for level 0 gets level 1 at once: it does not wait for the read.
    EXPECT_EQ(TextureOf(renderer).OnDevice(0).FirstLevel(), 1);
    renderer->GetTransform()->SetLocalScale(Vector3::One);
    ASSERT_TRUE(DrawUntilTheDeviceHolds(renderer, 0));
    EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 3);
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
}

TEST_F(TextureLevelsTest, APictureHeldWithoutItsSmallerLevelsGainsThemOnceADrawShrinksIt) {
    const Ref<SpriteRenderer> renderer = ShowStripes(800);
    Capture();
    ASSERT_EQ(TextureOf(renderer).LevelsOnDevice(), 1);

    renderer->GetTransform()->SetLocalScale(Vector3::One * 0.25f);
    for (int frame = 0; frame < 2000 && TextureOf(renderer).LevelsOnDevice() != 3; ++frame) {
        Capture();
        std::this_thread::yield();
    }
    EXPECT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 0);
    EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 3);
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
}

TEST_F(TextureLevelsTest, APictureReadFinerForALargerWindowGoesBackToACoarserLevelOnceTheWindowShrinks) {
    // Drawn whole and then small in a window that stays as it is, the picture keeps its finest level.
    const Ref<SpriteRenderer> renderer = ShowStripes(800);
    Capture();
    ASSERT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 0);
    renderer->GetTransform()->SetLocalScale(Vector3::One * 0.25f);
    for (int frame = 0; frame < 2000 && TextureOf(renderer).LevelsOnDevice() == 1; ++frame) {
        Capture();
        std::this_thread::yield();
    }
    RunFrames(60);
    Capture();
    ASSERT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 0);

    // Once the window grows smaller, what no draw shows any more leaves the device, and it looks as it did.
    Screen::SetResolution(Screen::Width(), Screen::Height() / 2);
    for (int frame = 0; frame < 2000 && TextureOf(renderer).FirstLevelOnDevice() == 0; ++frame) {
        RunFrames(1);
        Capture();
        std::this_thread::yield();
    }
    EXPECT_GT(TextureOf(renderer).FirstLevelOnDevice(), 0);
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
}

TEST_F(TextureLevelsTest, TheQualitySettingKeepsTheFinestLevelsOffTheDeviceEvenWhereTheyWouldShow) {
    QualitySettings::Current().masterTextureLimit = 1;
    const Ref<SpriteRenderer> renderer = ShowStripes(800);
    Capture();
    EXPECT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 1);
    EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 1);
    EXPECT_FALSE(DrawUntilTheDeviceHolds(renderer, 0));

    QualitySettings::Current().masterTextureLimit = 0;
    EXPECT_TRUE(DrawUntilTheDeviceHolds(renderer, 0));
}

// Behind a cover the same comes before the draws that shrink the picture are seen: read ahead, they have its smaller
// levels read and put on the device, so that the frame that uncovers it draws it from every level at once.
TEST_F(TextureLevelsTest, BehindACoverAPictureThatTheCoveredDrawsShrinkGainsItsSmallerLevelsBeforeItShows) {
    const Ref<SpriteRenderer> renderer = ShowStripes(800);
    Capture();
    ASSERT_EQ(TextureOf(renderer).LevelsOnDevice(), 1);

    Camera::CoverFromAbove(true);
    renderer->GetTransform()->SetLocalScale(Vector3::One * 0.25f);
    for (int frame = 0; frame < 2000 && TextureOf(renderer).LevelsOnDevice() != 3; ++frame) {
        Graphics::ReadAheadForCoveredCameras();
        Capture();
        std::this_thread::yield();
    }
    EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 3) << "behind the cover";
    Camera::CoverFromAbove(false);
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
}

TEST_F(TextureLevelsTest, AfterAChangeOfScenesOnlyThePicturesThatTheNewOnesUseStayOnTheDevice) {
    const std::vector<Ref<Sprite>> sprites = ThreeStripes();
    const auto onDevice = [&](int index) { return IsOnDevice(sprites[index]); };
    const auto show = [&](int index) { return Show(sprites[index]); };
    RunFrames(1);
    Capture();
    ASSERT_TRUE(onDevice(0) && onDevice(1) && onDevice(2));

    // On the way to the next scene a loading scene shows the second picture; the next scene enables a sprite of the
    // third as it wakes, before it is drawn. Each brings its camera.
    ChangeScenes("Loading");
    show(1);
    Capture();
    RunFrames(1);
    Capture();
    ChangeScenes("Next");
    const Ref<SpriteRenderer> third = show(2);
    EXPECT_TRUE(onDevice(0));
    Capture();
    EXPECT_FALSE(onDevice(0));
    EXPECT_TRUE(onDevice(1));
    EXPECT_TRUE(onDevice(2));

    // The picture let go of is read again as soon as a sprite shows it, from the level that it held, and looks as it
    // did.
    third->SetEnabled(false);
    const Ref<SpriteRenderer> again = show(0);
    again->GetTransform()->SetLocalScale(Vector3::One * 0.25f);
    const Picture drawnAgain = Capture();
    EXPECT_EQ(sprites[0]->GetTexture()->FirstLevelOnDevice(), 0);
    EXPECT_TRUE(std::ranges::equal(drawnAgain.Pixels(), DrawnFromEveryLevel(again).Pixels()));
}

TEST_F(TextureLevelsTest, WhatAStretchOverTheSceneShowedLeavesTheDeviceWhenItEndsAndWhatTheSceneChangeKeptStays) {
    const std::vector<Ref<Sprite>> sprites = ThreeStripes();
    const auto onDevice = [&](int index) { return IsOnDevice(sprites[index]); };
    const auto show = [&](int index) { return Show(sprites[index]); };
    const auto drawFrames = [this](int count) {
        for (int frame = 0; frame < count; ++frame) {
            RunFrames(1);
            Capture();
        }
    };
    // The first picture is the loading screen's, the second the map's; the third comes with a cutscene over the map.
    // The loading screen shows before the change and while the map wakes beneath it.
    show(0);
    drawFrames(2);
    ChangeScenes("Map");
    const Ref<SpriteRenderer> loading = show(0);
    show(1);
    for (int frame = 0; frame < 2000 && (Texture::AreComingBack() || !onDevice(1)); ++frame) {
        drawFrames(1);
        std::this_thread::yield();
    }
    loading->SetEnabled(false);
    drawFrames(2);
    ASSERT_TRUE(onDevice(0));
    ASSERT_TRUE(onDevice(1));
    const Ref<SpriteRenderer> cutscene = show(2);
    drawFrames(2);
    ASSERT_TRUE(onDevice(2));

    cutscene->SetEnabled(false);
    Graphics::LetGoOfPicturesLeftBehind();
    drawFrames(1);
    EXPECT_TRUE(onDevice(2)) << "the frame after the end still decides";
    drawFrames(1);
    EXPECT_FALSE(onDevice(2));
    EXPECT_TRUE(onDevice(1));
    EXPECT_TRUE(onDevice(0)) << "the next scene change shows the loading screen again";
}

TEST_F(TextureLevelsTest, APictureShownAgainAfterAChangeOfScenesComesBackToTheDeviceBeforeAnyDrawAsksForIt) {
    const Ref<Sprite> sprite = ShowStripes(400)->GetSprite();
    Capture();
    RunFrames(1);
    ChangeScenes("Away");
    Capture();
    ASSERT_EQ(sprite->GetTexture()->LevelsOnDevice(), 0);
    EXPECT_FALSE(Texture::AreComingBack());

    // The next scene shows it again as it wakes, beneath a camera that covers the screen and draws nothing itself.
    ChangeScenes("Back");
    const Ref<Camera> cover = AddCover();
    const Ref<SpriteRenderer> again = Show(sprite);
    again->GetTransform()->SetLocalScale(Vector3::One * 0.5f);
    EXPECT_TRUE(Texture::AreComingBack());
    for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
        Capture();
        std::this_thread::yield();
    }
    EXPECT_EQ(sprite->GetTexture()->FirstLevelOnDevice(), 0);
    EXPECT_EQ(sprite->GetTexture()->LevelsOnDevice(), 3);

    cover->coversScreen = false;
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(again).Pixels()));
}

// A run on a stepped clock repeats itself whatever the machine's load: however slowly the pictures shown again after a
// change of scenes are read, the frame that lets go of the old scene's has them all on the device, where a player's
// frames go on without them and take each once it is read, a few within each frame's budget.
TEST_F(TextureLevelsTest, OnASteppedClockThePicturesShownAgainAfterAChangeOfScenesAreBackInItsFrameHoweverSlowlyRead) {
    const std::vector<Ref<Sprite>> sprites = ThreeStripes();
    Capture();
    RunFrames(1);
    ChangeScenes("Away");
    Capture();
    ASSERT_FALSE(std::ranges::any_of(sprites, &IsOnDevice));

    Texture::SlowBackgroundReadsBy(std::chrono::milliseconds(200));
    ChangeScenes("Back");
    // Behind a loading screen, so that no draw asks for them.
    AddCover();
    for (const Ref<Sprite>& sprite : sprites) {
        Show(sprite);
    }
    Capture();
    Texture::SlowBackgroundReadsBy(std::chrono::milliseconds(0));
    EXPECT_TRUE(std::ranges::all_of(sprites, &IsOnDevice));
    EXPECT_FALSE(Texture::AreComingBack());
}

// On a player's clock a picture that comes back to the device, or a sharper copy of one there, goes there a strip of
// rows at a time, within each frame's budget, and nothing draws from it until it is whole; a draw that shows it
// meanwhile has the rest put there at once. Either way it is drawn as a picture put there in one piece is.
TEST_F(TextureLevelsTest, OnAPlayersClockAPictureGoesOnTheDeviceInStripsAndADrawTakesTheRestAtOnce) {
    Time::UseRealClock();
    enum class Case { ComingBack, DrawnMidway, Sharper };
    for (const Case shape : {Case::ComingBack, Case::DrawnMidway, Case::Sharper}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const Ref<SpriteRenderer> renderer = ShowStripes(shape == Case::Sharper ? 300 : 1200, 1200);
        Texture& texture = TextureOf(renderer);
        if (shape == Case::Sharper) {
            Capture();
            ASSERT_GT(texture.FirstLevelOnDevice(), 0) << "drawn small, it is held from a coarser level";
            texture.ExpectDraw(0, true);
            renderer->GetTransform()->SetLocalScale(Vector3::One);
        } else {
            renderer->SetEnabled(false);
            Capture();
            texture.ReadAheadWhole();
        }
        renderer->SetEnabled(false);
        // With no time to spend, a frame's share is a single strip.
        int strips = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp && texture.LevelsOnDevice() < 3 &&
               !(shape == Case::DrawnMidway && strips == 3)) {
            Texture::StoreReadBack(std::chrono::steady_clock::duration::zero());
            if (texture.IsReading()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                ++strips;
                EXPECT_TRUE(texture.LevelsOnDevice() == 0 || texture.LevelsOnDevice() == 3)
                    << "nothing draws from a copy under way";
            }
        }
        if (shape == Case::DrawnMidway) {
            ASSERT_EQ(strips, 3);
            EXPECT_EQ(texture.LevelsOnDevice(), 0);
            EXPECT_TRUE(Texture::AreComingBack());
            texture.OnDevice(0, true);
        } else {
            // Its finest level alone is 5.8 MB.
            EXPECT_GT(strips, 5);
        }
        EXPECT_FALSE(Texture::AreComingBack());
        EXPECT_EQ(texture.FirstLevelOnDevice(), 0);
        EXPECT_EQ(texture.LevelsOnDevice(), 3);
        renderer->SetEnabled(true);
        EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
        renderer->SetEnabled(false);
    }
}

// A popup about to open shows a picture at a size that no draw has told yet. Read ahead whole, it is on the device
// before any draw asks for it, and the first draw at whatever size shows it as a draw from every level does, with
// nothing read again for it.
TEST_F(TextureLevelsTest, APictureReadAheadWholeIsOnTheDeviceBeforeItsFirstDrawAndServesADrawOfAnySize) {
    for (const float pixels : {100.0f, 400.0f, 1200.0f}) {
        SCOPED_TRACE(pixels);
        const Ref<SpriteRenderer> renderer = ShowStripes(pixels);
        renderer->SetEnabled(false);
        Capture();
        ASSERT_EQ(TextureOf(renderer).LevelsOnDevice(), 0) << "a large picture waits for a draw to say its levels";

        TextureOf(renderer).ReadAheadWhole();
        for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
            Capture();
            std::this_thread::yield();
        }
        EXPECT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 0);
        EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 3);

        renderer->SetEnabled(true);
        const Picture shown = Capture();
        EXPECT_FALSE(Texture::AreComingBack());
        EXPECT_EQ(TextureOf(renderer).FirstLevelOnDevice(), 0);
        EXPECT_EQ(TextureOf(renderer).LevelsOnDevice(), 3);
        EXPECT_TRUE(std::ranges::equal(shown.Pixels(), DrawnFromEveryLevel(renderer).Pixels()));
        renderer->SetEnabled(false);
    }
}

// Something about to show that no frame has drawn, as the glow of a board's cells, has its picture read ahead from the
// levels that its draw would take, so that its first frame finds them there and reads nothing.
TEST_F(TextureLevelsTest, AHiddenRenderersPictureIsReadAheadFromTheLevelsThatItsDrawWouldShow) {
    for (const float pixels : {100.0f, 400.0f, 1200.0f}) {
        SCOPED_TRACE(pixels);
        const Ref<SpriteRenderer> drawn = ShowStripes(pixels);
        Capture();
        const Ref<SpriteRenderer> hidden = ShowStripes(pixels);
        hidden->Entity()->SetActive(false);
        Capture();
        ASSERT_EQ(TextureOf(hidden).LevelsOnDevice(), 0);

        IDrawable* const drawables[] = {hidden.Get()};
        Graphics::ReadAheadFor(drawables);
        EXPECT_TRUE(Texture::AreComingBack());
        for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
            Capture();
            std::this_thread::yield();
        }
        EXPECT_EQ(TextureOf(hidden).FirstLevelOnDevice(), TextureOf(drawn).FirstLevelOnDevice());
        EXPECT_EQ(TextureOf(hidden).LevelsOnDevice(), TextureOf(drawn).LevelsOnDevice());

        drawn->Entity()->SetActive(false);
        hidden->Entity()->SetActive(true);
        Capture();
        EXPECT_FALSE(Texture::AreComingBack()) << "the first draw reads nothing";
        EXPECT_EQ(TextureOf(hidden).FirstLevelOnDevice(), TextureOf(drawn).FirstLevelOnDevice());
        EXPECT_EQ(TextureOf(hidden).LevelsOnDevice(), TextureOf(drawn).LevelsOnDevice());
        hidden->Entity()->SetActive(false);
    }
}

// A scene that a screen covers while it loads may show a picture that no frame has drawn yet, as a board's backdrop.
// Asked, the covered cameras have it read behind the screen from the level that their draws show, so that the first
// frame that draws them finds it on the device rather than waiting for it to be read.
TEST_F(TextureLevelsTest, APictureThatOnlyCoveredCamerasShowIsReadBehindTheCoverWhenAsked) {
    const Ref<Camera> cover = AddCover();
    const Ref<SpriteRenderer> stripes = ShowStripes(400);
    Capture();
    ASSERT_FALSE(IsOnDevice(stripes->GetSprite())) << "the cover's frames do not read it";

    Graphics::ReadAheadForCoveredCameras();
    EXPECT_TRUE(Texture::AreComingBack());
    for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
        Capture();
        std::this_thread::yield();
    }
    EXPECT_TRUE(IsOnDevice(stripes->GetSprite())) << "read behind the cover";

    cover->coversScreen = false;
    EXPECT_TRUE(std::ranges::equal(Capture().Pixels(), DrawnFromEveryLevel(stripes).Pixels()));
}

// An intro drawn over every camera, hiding the whole screen while the game loads beneath it, keeps them all from
// drawing. Asked, what shows once it goes is read behind it: what the loading screen's camera beneath it draws, and
// not the scene that this screen covers in its turn.
TEST_F(TextureLevelsTest, UnderACoverOverEveryCameraWhatShowsOnceItGoesIsReadBehindItAndNotWhatACameraCovers) {
    const Ref<Camera> screen = AddCamera();
    screen->depth = 1;
    screen->cullingMask = LayerMask::Of({"UI"});
    screen->coversScreen = true;
    Camera::CoverFromAbove(true);
    const Ref<SpriteRenderer> scene = ShowStripes(400);
    const Ref<SpriteRenderer> onTheScreen = ShowStripes(400);
    onTheScreen->Entity()->SetLayer(Layers::UI);
    Capture();
    EXPECT_EQ(Graphics::Statistics().drawCalls, 0);
    ASSERT_FALSE(IsOnDevice(scene->GetSprite()) || IsOnDevice(onTheScreen->GetSprite())) << "nothing beneath draws";

    Graphics::ReadAheadForCoveredCameras();
    for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
        Capture();
        std::this_thread::yield();
    }
    EXPECT_TRUE(IsOnDevice(onTheScreen->GetSprite())) << "read behind the cover";
    EXPECT_FALSE(IsOnDevice(scene->GetSprite())) << "what the screen's camera covers is not";

    Camera::CoverFromAbove(false);
    const Picture uncovered = Capture();
    EXPECT_GT(Graphics::Statistics().drawCalls, 0);
    EXPECT_FALSE(IsOnDevice(scene->GetSprite()));
    EXPECT_TRUE(std::ranges::any_of(uncovered.Pixels(), [&](Pixel pixel) { return pixel != uncovered.At(0, 0); }))
        << "the stripes show";
}

// A picture destroyed while the device may still hold what it drew of it, rather than let go of, is given up at the
// next change of scenes even where that change lets go of nothing else, and not in the still frames before it.
TEST_F(TextureLevelsTest, APictureDestroyedRatherThanLetGoOfLeavesTheDevicesMemoryAtTheNextChangeOfScenes) {
    OffscreenContext::Ensure();
    // Frames drawn into a target of their own, as a window's are: a capture's target is itself a picture that goes.
    const Ref<RenderTexture> frame = Make<RenderTexture>(Screen::Width(), Screen::Height());
    Weak<Texture> gone;
    {
        const auto picture = Make<Texture>(Picture(64, 64, Red));
        gone = picture;
        const Ref<SpriteRenderer> renderer = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
        renderer->SetSprite(Make<Sprite>(picture, Rect{0, 0, 64, 64}));
        Graphics::DrawFrame(frame);
        ASSERT_TRUE(Shows(frame->ReadPixels(), 100, 50, Red));
        Destroy(renderer->Entity());
    }
    RunFrames(1);
    Graphics::DrawFrame(frame);
    ASSERT_FALSE(gone) << "destroyed";
    EXPECT_TRUE(Graphics::DeviceMayHoldPicturesThatWent()) << "still frames keep the hold";

    ChangeScenes("Away");
    Graphics::DrawFrame(frame);
    EXPECT_FALSE(Graphics::DeviceMayHoldPicturesThatWent());
}

TEST_F(TextureLevelsTest, OnceAChangeOfScenesHasSettledTheFreePagesAmongTheHeapsBlocksGoBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU allocator is asked to give its free pages back";
#endif
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed blocks in quarantine and has no pages to give back";
#endif
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the thread sanitizer's allocator keeps its own heap, which the GNU allocator cannot give back";
#endif
    ShowStripes(400);
    Capture();
    RunFrames(1);
    // What an old scene leaves: 48 MB of small blocks, one in 128 of them still in use, so that the free ones lie
    // between used ones and the heap cannot simply shrink from its end. Each run of free blocks spans nearly four
    // pages and so holds at least two whole ones wherever the heap happens to begin; with one in sixty-four a run
    // spanned just under two pages and held one whole page, or none at all when the blocks began just before a page.
    constexpr int kBlocks = 400'000;
    constexpr int kBlockBytes = 120;
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(kBlockBytes);
        block[0] = 1;
    }
    for (int index = 0; index < kBlocks; ++index) {
        if (index % 128 != 0) {
            blocks[index].reset();
        }
    }
    const auto residentMegabytes = [] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages >> pages;
        return pages * sysconf(_SC_PAGESIZE) / 1'000'000;
    };
    const long before = residentMegabytes();

    ChangeScenes("Away");
    // The change has settled once no picture is still on its way; on a busy machine that can take many frames and
    // seconds, and nothing but the settling gives those pages back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int frames = 0;
    for (; frames < 3 || (residentMegabytes() >= before - 20 && std::chrono::steady_clock::now() < deadline);
         ++frames) {
        RunFrames(1);
        Capture();
        std::this_thread::yield();
    }
    ASSERT_FALSE(Texture::AreComingBack()) << "after " << frames << " frames";
    EXPECT_LT(residentMegabytes(), before - 20) << "from " << before << " MB, after " << frames << " frames";
}

} // namespace

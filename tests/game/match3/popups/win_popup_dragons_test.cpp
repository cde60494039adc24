#include "../../languages.h"
#include "../../meta/dragons/dragon_hub_test.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/match3/popups/popup_win.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/player_resource_view.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/model/player_model.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Velder;

namespace {

/// A player with the first two dragons of either map.
constexpr const char* kPlayer = R"({"level": 6, "resources": {"c": 500, "f": 50},
    "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
    "core_islands": [1]})";

struct MapCase {
    const char* core;
    int rightId;
    const char* rightPicture;
};

class WinPopupDragonsTest : public DragonHubTests::DragonHubTest, public testing::WithParamInterface<MapCase> {};

std::string Shown(const Ref<PopupWin>& popup, const std::string& path) {
    return popup->GetTransform()->Find(path)->Entity()->GetComponent<Image>()->GetSprite()->Name();
}

std::string PictureName(const std::string& portrait) {
    return Resources::Load<Sprite>("Dragons/Pictures/" + portrait)->Name();
}

TEST_P(WinPopupDragonsTest, TheWinShowsTheDragonsThatCheeredAsTheGoalsWereMet) {
    const MapCase map = GetParam();
    const Ref<PlayerManager> hub = Hub(kPlayer, map.core);

    const Ref<PopupTargetIsReached> cheering = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    cheering->Init(stack, hub, nullptr, 7);
    EXPECT_EQ(cheering->DragonIdRight(), map.rightId);
    cheering->Finish();
    RunFrames(2);

    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(hub, stack, {}, 120);
    EXPECT_EQ(popup->DragonIdLeft(), cheering->DragonIdLeft());
    EXPECT_EQ(popup->DragonIdRight(), map.rightId);
    RunSeconds(1.2f);
    Shoot(std::string("win_popup_") + map.core);
    EXPECT_EQ(Shown(popup, "DragonLeft"), PictureName("ember"));
    EXPECT_EQ(Shown(popup, "DragonRight"), PictureName(map.rightPicture));
}

// As the goals are met, the popup that celebrates them opens half a second later at the earliest, and the win popup
// once the board has faded: the pictures of their dragons are read meanwhile, so that neither popup's first frame
// waits.
TEST_P(WinPopupDragonsTest, ThePicturesOfBothPopupsDragonsAreOnTheDeviceBeforeEitherOpens) {
    OffscreenContext::Ensure();
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    PopupTargetIsReached::ReadAheadDragons(hub);
    PopupWin::ReadAheadDragons(hub);
    for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
        Graphics::CaptureFrame();
        std::this_thread::yield();
    }

    const Ref<PopupTargetIsReached> cheering = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    cheering->Init(stack, hub, nullptr, 7);
    const Ref<PopupWin> win = Match3PopupUtils::CreatePopupWin();
    win->Init(hub, stack, {}, 120);
    std::vector<Ref<Texture>> shown;
    for (const char* side : {"DragonLeft", "DragonRight"}) {
        const auto parts =
            cheering->GetTransform()->Find(side)->Entity()->GetComponentsInChildren<SpriteRenderer>(true);
        EXPECT_FALSE(parts.empty()) << side;
        for (const Ref<SpriteRenderer>& part : parts) {
            shown.push_back(part->GetSprite()->GetTexture());
        }
        shown.push_back(win->GetTransform()->Find(side)->Entity()->GetComponent<Image>()->GetSprite()->GetTexture());
    }
    for (const Ref<Texture>& texture : shown) {
        EXPECT_GT(texture->LevelsOnDevice(), 0) << texture->File();
        EXPECT_EQ(texture->FirstLevelOnDevice(), 0) << texture->File();
    }
}

// The template's right dragon is the fallback for a popup that knows no cheering dragon; where one is known, the
// template's picture is never read.
TEST_P(WinPopupDragonsTest, TheTemplatesDragonIsReadOnlyWhereItIsTheOneShown) {
    OffscreenContext::Ensure();
    const MapCase map = GetParam();
    const Ref<PlayerManager> hub = Hub(kPlayer, map.core);
    const Ref<Texture> fallback = Resources::Load<Sprite>("Dragons/Pictures/ripple")->GetTexture();
    ASSERT_FALSE(fallback->IsReading());
    ASSERT_EQ(fallback->LevelsOnDevice(), 0);

    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(hub, stack, {}, 120);
    RunFrames(3);
    Graphics::CaptureFrame();
    EXPECT_EQ(Shown(popup, "DragonRight"), PictureName(map.rightPicture));
    const bool fallbackShown = std::string(map.rightPicture) == "ripple";
    EXPECT_EQ(fallback->IsReading() || fallback->LevelsOnDevice() > 0, fallbackShown);

    const Ref<PopupWin> unknown = Match3PopupUtils::CreatePopupWin();
    unknown->Init(nullptr, stack, {}, 120);
    EXPECT_EQ(Shown(unknown, "DragonRight"), PictureName("ripple"));
}

TEST_P(WinPopupDragonsTest, TheDragonsCheerInTheOrderTheyFlewIn) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    popup->Init(stack, hub, nullptr, 7);
    const auto animator = [&](const char* side) {
        return popup->GetTransform()->Find(side)->Entity()->GetComponentInChildren<Animator>(true);
    };
    const Ref<Animator> left = animator("DragonLeft");
    const Ref<Animator> right = animator("DragonRight");
    ASSERT_TRUE(left && right);
    // The template waits 1.2 s, and the right dragon sets off 0.3 s after the left one.
    RunSeconds(1.1f);
    EXPECT_FALSE(left->IsInState("LevelUp"));
    EXPECT_FALSE(right->IsInState("LevelUp"));
    RunSeconds(0.25f);
    EXPECT_TRUE(left->IsInState("LevelUp"));
    EXPECT_FALSE(right->IsInState("LevelUp"));
    RunSeconds(0.3f);
    EXPECT_TRUE(right->IsInState("LevelUp"));
}

TEST_P(WinPopupDragonsTest, TheCheeringDragonsAreDrawnWholeBesideTheTitleAtEveryShape) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    popup->Init(stack, hub, nullptr, 7);
    // Both have flown in and begun to cheer.
    RunSeconds(1.55f);
    Shoot(std::string("target_reached_") + GetParam().core, {{1280, 720}, {720, 1280}});
    const Ref<Transform> title = popup->GetTransform()->Find("Title");
    for (const auto& [width, height] : {Size{1280, 720}, Size{720, 1280}, Size{1024, 768}, Size{2436, 1125}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const float shorter = static_cast<float>(std::min(width, height));
        const Rect ribbon = Testing::DrawnUiArea(title->Entity());
        for (const char* side : {"DragonLeft", "DragonRight"}) {
            const Ref<VelderEntity> place = popup->GetTransform()->Find(side)->Entity();
            const auto parts = place->GetComponentsInChildren<Renderer>();
            ASSERT_FALSE(parts.empty()) << side;
            const Ref<Camera> drawer = CameraDrawing(parts.front()->Entity());
            ASSERT_TRUE(drawer) << side << " is on a layer that no camera draws at " << shape;
            for (const Ref<Renderer>& part : parts) {
                EXPECT_EQ(CameraDrawing(part->Entity()), drawer) << side;
            }
            Testing::Extent drawn{drawer};
            drawn.AddDrawn(place);
            const Rect area = drawn.Area();
            EXPECT_GE(area.x, 0) << side << " at " << shape;
            EXPECT_LE(area.XMax(), static_cast<float>(width)) << side << " at " << shape;
            EXPECT_GE(area.y, 0) << side << " at " << shape;
            EXPECT_LE(area.YMax(), static_cast<float>(height)) << side << " at " << shape;
            EXPECT_GT(area.height, 0.2f * shorter) << side << " at " << shape;
            EXPECT_LT(area.height, 0.6f * shorter) << side << " at " << shape;
            // Each on its own side of the title, neither hiding its words.
            const bool left = std::string(side) == "DragonLeft";
            EXPECT_EQ(area.Center().x < ribbon.Center().x, left) << side << " at " << shape;
        }
    }
}

// The title's words stand whole between the two cheering dragons in every language: the Spanish one, the longest, would
// otherwise run out to the ribbon's ends, under the left dragon's snout and the right one's fins.
TEST_P(WinPopupDragonsTest, TheTitleReadsWholeBetweenTheCheeringDragonsInEachLanguage) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
        popup->Init(stack, hub, nullptr, 7);
        RunSeconds(1.55f);
        Shoot("target_reached_" + language + "_" + GetParam().core, {{1280, 720}, {720, 1280}});
        const Ref<Label> words = popup->GetTransform()->Find("Title/Title")->Entity()->GetComponent<Label>();
        ASSERT_TRUE(words);
        for (const auto& [width, height] : {Size{1280, 720}, Size{720, 1280}, Size{1024, 768}, Size{2436, 1125}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::string shape = language + " at " + std::to_string(width) + "x" + std::to_string(height);
            const Ref<RectTransform> box = words->GetComponent<RectTransform>();
            const Rect area = RectTransformUtility::ScreenRect(*box);
            const float shown = words->Layout().Size().x * area.width / box->Size().x;
            const Rect ribbon = Testing::DrawnUiArea(popup->GetTransform()->Find("Title")->Entity());
            // Each dragon stands on an end of the ribbon, and its snout or fins reach nearly a quarter of the way in.
            EXPECT_GE(area.Center().x - shown / 2, ribbon.x + 0.23f * ribbon.width) << words->Text() << ", " << shape;
            EXPECT_LE(area.Center().x + shown / 2, ribbon.XMax() - 0.23f * ribbon.width)
                << words->Text() << ", " << shape;
        }
        popup->Finish();
        RunFrames(2);
    });
}

// The dragons land where their paths end on the canvas, and so at the same place against the title's ribbon, and as
// large against it, at every shape of screen: placed ten times further out by hand, for the camera for models that sees
// the canvas from far off, they would land a tenth nearer the middle upright than across, and a tenth smaller.
TEST_P(WinPopupDragonsTest, TheCheeringDragonsLandWhereTheirPathsEndAtEveryShape) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    popup->Init(stack, hub, nullptr, 7);
    RunSeconds(1.55f);
    const Ref<Transform> title = popup->GetTransform()->Find("Title");
    const Ref<Camera> flat = popup->GetComponent<Canvas>()->EventCamera();
    std::optional<float> firstSize;
    for (const auto& [width, height] :
         {Size{1280, 720}, Size{1920, 1080}, Size{720, 1280}, Size{1080, 2400}, Size{1024, 768}, Size{2436, 1125}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const float ribbon = Testing::DrawnUiArea(title->Entity()).width;
        for (const char* side : {"Left", "Right"}) {
            // The model's own place and size, which its cheering does not move.
            const Ref<Animator> animator = popup->GetTransform()
                                               ->Find(std::string("Dragon") + side)
                                               ->Entity()
                                               ->GetComponentInChildren<Animator>(true);
            ASSERT_TRUE(animator) << side;
            const Ref<Transform> model = animator->GetTransform();
            const Ref<Camera> drawer = CameraDrawing(model->Entity());
            ASSERT_TRUE(drawer) << shape;
            const Vector2 foot = drawer->WorldToScreenPoint(model->Position()).XY();
            const Vector2 head =
                drawer->WorldToScreenPoint(model->Position() + model->Up() * model->LossyScale().y).XY();
            const Vector2 end = RectTransformUtility::WorldToScreenPoint(
                flat, popup->GetTransform()->Find(std::string("Paths/Dragon") + side + "In/Points/B")->Position());
            EXPECT_LT((foot - end).Magnitude(), 0.01f * ribbon) << side << " dragon at " << foot.x << ", " << foot.y
                                                                << " for " << end.x << ", " << end.y << " at " << shape;
            const float size = (head - foot).Magnitude() / ribbon;
            if (!firstSize) {
                firstSize = size;
            }
            EXPECT_NEAR(size, *firstSize, 0.01f * *firstSize) << side << " dragon's size at " << shape;
        }
    }
}

// Continuing pays the star at once, and the top bar's stars counter holds it back until the flying star lands there, so
// that the count rises as the star arrives and not before it sets off. The star flies in over the counters, which stand
// still: taken into the bar's grid, it would push the food to a second row until it landed.
TEST_P(WinPopupDragonsTest, TheStarsCounterCountsTheWonStarOnceItHasFlownThere) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    Object owner;
    popup->Init(hub, stack,
                {&owner, [&hub] { hub->PlayerModel->Resources->Add(ResourcePool{{ResourcePool::kStarResource, 1}}); }},
                120);
    RunSeconds(1.2f);
    const Ref<ResourceTopBarComponent> bar = FindObjectOfType<ResourceTopBarComponent>();
    ASSERT_TRUE(bar);
    // The star flies to the counter's own star.
    const Ref<PlayerResourceView> counter = bar->StarsResource->GetComponentInParent<PlayerResourceView>();
    ASSERT_TRUE(counter);
    ASSERT_EQ(counter->ShownAmount(), 0);

    const Ref<Transform> lives = bar->HUDPlayerResources->GetTransform()->Find("Lives");
    const Vector3 livesAt = lives->LocalPosition();

    popup->OnContinue();
    const Ref<Transform> flying = bar->StarsResource->GetTransform()->Parent()->Find("Star(Clone)");
    ASSERT_TRUE(flying);
    float landedAt = -1;
    float countedAt = -1;
    for (float time = 0; time < 1.6f && countedAt < 0; time += Time::DeltaTime()) {
        RunFrames(1);
        if (landedAt < 0 && !flying->Entity()->IsActiveSelf()) {
            landedAt = time;
        }
        if (landedAt < 0) {
            ASSERT_EQ(counter->ShownAmount(), 0) << "the star still flies at " << time;
            ASSERT_EQ(lives->LocalPosition(), livesAt) << "the counters stand still for the star at " << time;
        } else if (counter->ShownAmount() == 1) {
            countedAt = time;
        }
    }
    ASSERT_GT(landedAt, 0.7f) << "the star flies for 0.8 s";
    ASSERT_GE(countedAt, landedAt) << "counted at " << countedAt;
    EXPECT_LT(countedAt, landedAt + 0.3f) << "landed at " << landedAt;
    EXPECT_EQ(counter->Amount(), 1);
}

// The coins of the goals' shower burst from above the title and fly up to the gold counter clear of it, across and
// upright, while it stands, rather than bursting from its middle and crossing it on their way. As it leaves upwards
// through the last of them, they pass beneath it.
TEST_P(WinPopupDragonsTest, TheCoinShowerKeepsClearOfTheTitle) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    for (const auto& [width, height] : {Size{1280, 720}, Size{720, 1280}}) {
        Screen::SetResolution(width, height);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
        popup->Init(stack, hub, nullptr, 7);
        const Ref<Transform> title = popup->GetTransform()->Find("Title");
        const Ref<Transform> background = popup->GetTransform()->Find("Background");
        const Ref<Transform> shower = popup->GetTransform()->Find("Coins");
        const Ref<Transform> coins = shower->Find("Particles/Coins");
        EXPECT_LT(shower->SiblingIndex(), title->SiblingIndex()) << "the coins are drawn beneath the title";
        int seen = 0;
        // At 60 frames a second, as the tests run.
        for (int frame = 1; frame < 240 && background->Entity()->IsActiveSelf(); ++frame) {
            RunFrames(1);
            const float time = static_cast<float>(frame) / 60;
            const Rect ribbon = Testing::DrawnUiArea(title->Entity());
            for (const Ref<Transform>& coin : coins->Children()) {
                if (!coin->Entity()->IsActiveInHierarchy()) {
                    continue;
                }
                ++seen;
                const Rect drawn = Testing::DrawnUiArea(coin->Entity());
                EXPECT_FALSE(drawn.Overlaps(ribbon)) << coin->Entity()->Name() << " at " << drawn.x << ", " << drawn.y
                                                     << " over the title at " << time << " s at " << shape;
            }
            if (frame == 132) {
                Shoot(std::string("coin_shower_") + GetParam().core, {{width, height}});
                Screen::SetResolution(width, height);
                RunFrames(1, 0);
            }
        }
        EXPECT_GT(seen, 0) << "the shower had begun before the title left at " << shape;
        popup->Finish();
        RunFrames(2);
    }
}

// The coins won are paid as the player continues, and the top bar's coins counter counts them as the five coins thrown
// to it land, a share each, not all at once while the coins still fly. The bar leaves as the last land.
TEST_P(WinPopupDragonsTest, TheCoinsCounterCountsTheWonCoinsAsTheyLand) {
    const Ref<PlayerManager> hub = Hub(kPlayer, GetParam().core);
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    Object owner;
    popup->Init(
        hub, stack,
        {&owner, [&hub] { hub->PlayerModel->Resources->Add(ResourcePool{{ResourcePool::kCoinsResource, 120}}); }}, 120);
    RunSeconds(1.2f);
    const Ref<ResourceTopBarComponent> bar = FindObjectOfType<ResourceTopBarComponent>();
    ASSERT_TRUE(bar);
    // The coins fly to the counter's own coin.
    const Ref<PlayerResourceView> counter = bar->CoinsResource->GetComponentInParent<PlayerResourceView>();
    ASSERT_TRUE(counter);
    const std::int64_t before = counter->ShownAmount();

    popup->OnContinue();
    EXPECT_EQ(counter->Amount(), before + 120) << "paid at once";
    const Ref<Transform> flights = bar->CoinRotating->GetTransform()->Parent();
    const auto flying = [&] {
        return std::ranges::count_if(flights->Children(), [](const Ref<Transform>& child) {
            return child && child->Entity()->Name().ends_with("(Clone)") && child->Entity()->IsActiveSelf();
        });
    };
    // What the counter shows a frame after each coin has landed.
    std::vector<std::int64_t> shownAsTheyLand;
    std::int64_t flew = 0;
    for (float time = 0; time < 1.6f && counter; time += Time::DeltaTime()) {
        RunFrames(1);
        const std::int64_t now = flights ? flying() : 0;
        if (now < flew) {
            shownAsTheyLand.push_back(counter->ShownAmount());
        } else if (shownAsTheyLand.empty()) {
            ASSERT_EQ(counter->ShownAmount(), before) << "no coin has landed at " << time;
        }
        flew = now;
    }
    ASSERT_GE(shownAsTheyLand.size(), 3u) << "the coins land one after another";
    EXPECT_TRUE(std::ranges::is_sorted(shownAsTheyLand));
    EXPECT_GT(shownAsTheyLand.back(), before) << "the coins that landed first have been counted";
    EXPECT_LT(shownAsTheyLand.front(), before + 120 / 5 + 1) << "the first brings its share";
}

INSTANTIATE_TEST_SUITE_P(BothMaps, WinPopupDragonsTest,
                         testing::Values(MapCase{"narrative", 2, "ripple"}, MapCase{"dragons", 6, "zap"}),
                         [](const testing::TestParamInfo<MapCase>& info) { return std::string(info.param.core); });

} // namespace

#include "../../meta/dragons/dragon_hub_test.h"
#include "engine/animation/animator.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/match3/popups/popup_win.h"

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

INSTANTIATE_TEST_SUITE_P(BothMaps, WinPopupDragonsTest,
                         testing::Values(MapCase{"narrative", 2, "ripple"}, MapCase{"dragons", 6, "zap"}),
                         [](const testing::TestParamInfo<MapCase>& info) { return std::string(info.param.core); });

} // namespace

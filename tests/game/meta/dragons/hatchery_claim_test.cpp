#include "dragon_hub_test.h"

#include "engine/render/graphics.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "support/page_levels.h"

using namespace Velder;

namespace {

/// Coral's egg (7) is ready, and the player owns neither her nor the map's focus on her: no map scene stands here.
constexpr const char* kPlayer = R"({"level": 3, "resources": {"c": 500, "f": 50},
    "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
    "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}, "core_islands": [1]})";

class HatcheryClaimTest : public DragonHubTests::DragonHubTest {
protected:
    HatcheryClaimTest() { hub = Hub(kPlayer, "story"); }

    /// What a tap in the middle of the screen would land on first.
    Ref<VelderEntity> HitInTheMiddle() const {
        const Ref<EventSystem> events = EventSystem::Current();
        if (!events) {
            return nullptr;
        }
        const std::vector<RaycastResult> hits = events->RaycastAll(Vector2{640, 360});
        return hits.empty() ? nullptr : Ref<VelderEntity>(hits.front().entity);
    }

    Ref<PlayerManager> hub;
};

// From the egg's opening, through the sky that rises away over the reveal and the presented dragon, to the emptied
// screen through which the map shows the claimed dragon until the naming popup takes over, a tap lands on the screen,
// never on the map under it, while the claim panel's button takes its own; the screen goes in the end.
TEST_F(HatcheryClaimTest, FromTheEggsOpeningUntilItGoesTheScreenTakesEveryTapButTheClaimButtonsOwn) {
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    ASSERT_TRUE(EventSystem::Current());
    const auto expectTheScreenHit = [&](const std::string& when) {
        const Ref<VelderEntity> hit = HitInTheMiddle();
        ASSERT_TRUE(hit) << "a tap " << when << " reaches the map";
        EXPECT_TRUE(hit->GetTransform()->IsChildOf(screen->GetTransform())) << hit->Name() << ", " << when;
    };
    screen->StartCollectAnimation();
    const Ref<Transform> panel = screen->GetTransform()->Find("Unlocked");
    ASSERT_TRUE(panel);
    for (int frame = 0; frame < 15 * 60 && !panel->Entity()->IsActiveSelf(); ++frame) {
        RunFrames(1, 1.0f / 60);
        ASSERT_NO_FATAL_FAILURE(expectTheScreenHit(std::to_string(frame) + " frames into the opening"));
    }
    ASSERT_TRUE(panel->Entity()->IsActiveSelf()) << "the new dragon is never presented";
    RunFrames(60, 1.0f / 60);
    ASSERT_NO_FATAL_FAILURE(expectTheScreenHit("on the sky over the presented dragon"));
    const Ref<Transform> claim = panel->Find("Content/Continue");
    ASSERT_TRUE(claim);
    const Rect area = RectTransformUtility::ScreenRect(*claim->Entity()->GetComponent<RectTransform>());
    const std::vector<RaycastResult> hits =
        EventSystem::Current()->RaycastAll(Vector2{area.x + area.width / 2, area.y + area.height / 2});
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().entity->GetTransform()->IsChildOf(claim)) << hits.front().entity->Name();

    screen->OnCloseDragonUnlocked();
    for (int frame = 0; frame < 3 * 60; ++frame) {
        RunFrames(1, 1.0f / 60);
        ASSERT_NO_FATAL_FAILURE(expectTheScreenHit(std::to_string(frame) + " frames after the claim"));
    }
    RunFrames(60, 1.0f / 60);
    EXPECT_FALSE(screen->Entity()) << "the screen stays after the dragon was handed over";
}

// The opened egg does not stand still on its nest: it breathes on as it did while it waited, through its charge and
// its rest, until it leaps.
TEST_F(HatcheryClaimTest, TheOpenedEggBreathesOnUntilItLeaps) {
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    screen->StartCollectAnimation();
    const Ref<Transform> point = screen->GetTransform()->Find("EggPoint");
    ASSERT_TRUE(point);
    ASSERT_EQ(point->ChildCount(), 1) << "the egg that the cinematic moves";
    const Ref<Transform> egg = point->Child(0);
    // Before the leap, which starts 3.5 s in.
    for (const auto& [from, to] : {std::pair{0.0f, 1.5f}, std::pair{1.8f, 3.3f}}) {
        float least = egg->LocalScale().x;
        float most = least;
        RunFrames(static_cast<int>((from > 0 ? from - 1.5f : 0) * 60), 1.0f / 60);
        for (int frame = 0; frame < static_cast<int>((to - from) * 60); ++frame) {
            RunFrames(1, 1.0f / 60);
            least = std::min(least, egg->LocalScale().x);
            most = std::max(most, egg->LocalScale().x);
        }
        EXPECT_GT(most - least, 0.02f) << "the egg stands still from " << from << " s to " << to << " s";
    }
}

// The hatchery shows one egg and its dragon's portrait large. Drawn from their pages, which hold every dragon's for the
// lists, they would bring both pages to the device from their finest levels, 18 MB where the smaller levels hold
// 4.5 MB; its sparkles, the clouds of the egg's flight and the map's heart would do the same with the effects' page.
// From the waiting egg through its flight to the presented dragon, each page stays at a smaller level, if it is there
// at all.
TEST_F(HatcheryClaimTest, TheEggItsFlightAndThePortraitLeaveTheirPagesAtASmallerLevel) {
    OffscreenContext::Ensure();
    const std::pair<const char*, Ref<Texture>> pages[] = {
        {"the eggs' page", Resources::Load<Sprite>("Eggs/coral")->GetTexture()},
        {"the portraits' page", Resources::Load<Sprite>("Dragons/Portraits/coral")->GetTexture()},
        {"the effects' page", Resources::Load<Sprite>("Effects/ring")->GetTexture()},
    };
    const auto expectSmallerLevels = [&](const std::string& moment) {
        for (const auto& [name, page] : pages) {
            EXPECT_TRUE(Testing::HeldBelowItsFinestLevel(*page)) << name << ", " << moment;
        }
    };
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    Testing::DrawPagesAfresh();
    expectSmallerLevels("the egg waiting");

    screen->StartCollectAnimation();
    const Ref<Transform> panel = screen->GetTransform()->Find("Unlocked");
    ASSERT_TRUE(panel);
    for (int frame = 0; frame < 15 * 60 && !panel->Entity()->IsActiveSelf(); ++frame) {
        RunFrames(1, 1.0f / 60);
        if (frame % 20 == 0) {
            Graphics::CaptureFrame();
            expectSmallerLevels("the flight, frame " + std::to_string(frame));
        }
    }
    Graphics::CaptureFrame();
    expectSmallerLevels("the dragon presented");
}

} // namespace

namespace {

class HatcherySpeedUpTest : public DragonHubTests::DragonHubTest {};

} // namespace

// An egg still hatching can be hatched at once for the price that the button shows.
TEST_F(HatcherySpeedUpTest, TheHatcherysSpeedUpTakesItsPriceInCoinsAndTheEggIsReadyAtOnce) {
    const std::int64_t finish = Tessaro::Utils::TimeUtils::Timestamp() + 120;
    const Ref<PlayerManager> hub = Hub(R"({"level": 3, "resources": {"c": 500, "f": 50},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": )" +
                                           std::to_string(finish) + R"(}, "core_islands": [1]})",
                                       "story");
    ASSERT_EQ(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
    const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
    screen->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    const Ref<SpeedUpButton> button =
        screen->GetTransform()->Find("Screen/Stage/Button")->Entity()->GetComponent<SpeedUpButton>();
    ASSERT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::SPEED_UP);
    const int price = std::stoi(button->GetTransform()
                                    ->Find("SpeedUp/Price")
                                    ->Entity()
                                    ->GetComponent<Tessaro::GUIControl::ZarnTextPro>()
                                    ->Text());
    ASSERT_GT(price, 0);
    ASSERT_LT(price, 500);

    button->ClickButton();
    RunFrames(5);
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 500 - price);
    EXPECT_NE(hub->HatchingManager->HatchingState(), HatchingModel::HatchingStateEnum::HATCHING);
    EXPECT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::DEFAULT) << "the button now collects the egg";
}

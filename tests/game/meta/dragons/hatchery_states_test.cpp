#include "dragon_hub_test.h"

#include "engine/core/time.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/animation_hatching_states.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/exchange/currency_converter.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using HatchState = HatchingModel::HatchingStateEnum;

namespace {

class HatcheryStatesTest : public DragonHubTests::DragonHubTest {
protected:
    Ref<ScreenControllerHatchingView> Open(const std::string& player, const std::string& core) {
        hub = Hub(player, core);
        const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
        screen->Init(hub, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
        RunFrames(30);
        return screen;
    }

    static Ref<VelderEntity> At(const Ref<ScreenControllerHatchingView>& screen, const std::string& path) {
        return screen->GetTransform()->Find(path)->Entity();
    }

    Ref<PlayerManager> hub;
};

// An empty hatchery sends the player to breed, on the story map only once breeding is open; each map says what the
// hatchery is for in its own words.
TEST_F(HatcheryStatesTest, AnEmptyHatcheryOffersBreedingOnlyWhereItIsOpenAndSaysWhatItIsFor) {
    struct Case {
        const char* core;
        bool button;
        const char* description;
    };
    for (const Case c :
         {Case{"story", false, "The hatchery is empty. Breed two dragons and their egg will warm up here."},
          Case{"dragons", true, "The hatchery is empty. Breed two dragons, then give the newcomer a habitat."}}) {
        const Ref<ScreenControllerHatchingView> screen = Open(R"({"resources": {"c": 500}})", c.core);
        ASSERT_EQ(hub->HatchingManager->HatchingState(), HatchState::EMPTY);
        EXPECT_EQ(At(screen, "Screen/Stage/Button")->IsActiveSelf(), c.button) << c.core;
        EXPECT_FALSE(At(screen, "Screen/Stage/Progress")->IsActiveSelf()) << c.core;
        EXPECT_TRUE(At(screen, "Screen/Stage/Description")->IsActiveSelf()) << c.core;
        EXPECT_EQ(
            At(screen, "Screen/Stage/Description/Label")->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text(),
            c.description);
        screen->OnClose();
        RunFrames(5);
    }
}

// The debug entry plays the whole cinematic of a new dragon, but the egg stays in the hatchery and nobody joins the
// collection.
TEST_F(HatcheryStatesTest, TheDebugEntryPlaysTheCinematicAndLeavesTheEggWhereItIs) {
    const Ref<ScreenControllerHatchingView> screen = Open(R"({"level": 3, "resources": {"c": 500},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}})",
                                                          "story");
    ASSERT_EQ(hub->HatchingManager->HatchingState(), HatchState::PENDING_TO_COLLECT);
    screen->ForceHatchingAnimation();
    const Ref<VelderEntity> panel = At(screen, "Unlocked");
    for (int frame = 0; frame < 15 * 60 && !panel->IsActiveSelf(); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(panel->IsActiveSelf()) << "the new dragon is never presented";
    screen->OnCloseDragonUnlocked();
    RunSeconds(5);

    EXPECT_FALSE(screen->Entity()) << "the screen goes as after a real claim";
    EXPECT_EQ(hub->HatchingManager->HatchingState(), HatchState::PENDING_TO_COLLECT);
    EXPECT_EQ(hub->HatchingManager->HatchingDragonId(), 7);
    EXPECT_FALSE(hub->MapManager->IsDragonObtained(7));
}

// The price on the button follows the countdown from frame to frame, and a tap with one second left costs what one
// second costs.
TEST_F(HatcheryStatesTest, TheSpeedUpPriceFollowsTheCountdownDownToItsLastSecond) {
    const std::int64_t finish = Tessaro::Utils::TimeUtils::Timestamp() + 600;
    const Ref<ScreenControllerHatchingView> screen = Open(R"({"level": 3, "resources": {"c": 500},
        "hatching": {"dragonHatchingId": 16, "hatchingFinishTimestamp": )" +
                                                              std::to_string(finish) + "}}",
                                                          "story");
    const Ref<CurrencyConverter> converter = Tessaro::Dependency::Services::Resolve<CurrencyConverter>();
    const Ref<VelderEntity> button = At(screen, "Screen/Stage/Button");
    const auto price = [&] {
        return std::stoi(button->GetTransform()
                             ->Find("SpeedUp/Price")
                             ->Entity()
                             ->GetComponent<Tessaro::GUIControl::ZarnTextPro>()
                             ->Text());
    };
    const auto remaining = [&] {
        return hub->HatchingManager->TimestampHatchingFinish() - Tessaro::Utils::TimeUtils::Timestamp();
    };
    ASSERT_GT(remaining(), 500) << "Tempest's egg takes ten minutes";
    ASSERT_EQ(price(), converter->TimeToGems(remaining()));
    const int early = price();
    ASSERT_GT(early, 0);

    Time::SkipWallClock(static_cast<double>(remaining() - 1));
    RunFrames(1);
    ASSERT_EQ(remaining(), 1);
    EXPECT_EQ(price(), converter->TimeToGems(1));
    EXPECT_LT(price(), early);
    button->GetComponent<SpeedUpButton>()->ClickButton();
    RunFrames(2);
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 500 - converter->TimeToGems(1));
    EXPECT_EQ(hub->HatchingManager->HatchingState(), HatchState::PENDING_TO_COLLECT);
}

// With its own timings and nothing but its flash and its stage, the cinematic of a new dragon covers the hatchery
// 6.45 s after it starts and ends 11.75 s after it, the camera having no way to go; the flash of a duplicate covers
// at a quarter second and clears at six tenths. Without a callback for its end it ends silently.
TEST_F(HatcheryStatesTest, TheCinematicsOwnTimingsCoverTheRoomAndEndWhereTheyShould) {
    const Ref<VelderEntity> holder = Spawn(R"(
name: Cinematic
RectTransform: {}
AnimationHatchingStates: { _containerAnimation: Animation, _flashImage: Flash }
children:
  Animation: { RectTransform: {} }
  Flash: { RectTransform: {}, Image: {} }
  Egg: { RectTransform: {}, Image: {} }
)");
    const Ref<AnimationHatchingStates> cinematic = holder->GetComponent<AnimationHatchingStates>();
    cinematic->Init();
    const Ref<Transform> egg = holder->GetTransform()->Find("Egg");
    float clock = 0;
    float covered = -1;
    float finished = -1;
    cinematic->StartCollectAnimation(egg, Callback<>::Unowned([&] { covered = clock; }),
                                     Callback<>::Unowned([&] { finished = clock; }), nullptr);
    constexpr float step = 0.01f;
    while (clock < 13 && finished < 0) {
        RunFrames(1, step);
        clock += step;
    }
    EXPECT_NEAR(covered, 6.45f, 0.05f);
    EXPECT_NEAR(finished, 11.75f, 0.05f);
    EXPECT_FALSE(egg->Entity()->IsActiveSelf()) << "the egg burst";

    float flashed = -1;
    float cleared = -1;
    clock = 0;
    cinematic->StartDuplicatedAnimation(Callback<>::Unowned([&] { flashed = clock; }),
                                        Callback<>::Unowned([&] { cleared = clock; }));
    while (clock < 1) {
        RunFrames(1, step);
        clock += step;
    }
    EXPECT_NEAR(flashed, 0.25f, 0.03f);
    EXPECT_NEAR(cleared, 0.6f, 0.03f);

    egg->Entity()->SetActive(true);
    cinematic->StartCollectAnimation(egg, {}, {}, nullptr);
    RunSeconds(13);
}

// Once the reveal scene stands, the sky that the egg fell through has risen off the screen, upright as across, rather
// than staying over the top half of an upright screen, cut straight across the map, until the hatchery closes.
TEST_F(HatcheryStatesTest, TheSkyRisesOffTheScreenAtEveryShape) {
    for (const auto [width, height] : {std::pair{1280, 720}, {1280, 1280}, {960, 1707}, {960, 2133}}) {
        const Ref<VelderEntity> holder = Spawn(R"(
name: Cinematic
RectTransform: { size: [)" + std::to_string(width) +
                                               ", " + std::to_string(height) + R"(] }
AnimationHatchingStates: { _containerAnimation: Animation, _flashImage: Flash, _backdrop: Animation/Sky/Backdrop }
children:
  Animation:
    RectTransform: { anchor: stretch }
    children:
      Sky:
        RectTransform: { anchor: stretch }
        children:
          Backdrop: { RectTransform: { anchor: stretch }, Image: {} }
  Flash: { RectTransform: {}, Image: {} }
  Egg: { RectTransform: {}, Image: {} }
)");
        const Ref<AnimationHatchingStates> cinematic = holder->GetComponent<AnimationHatchingStates>();
        cinematic->Init();
        cinematic->StartCollectAnimation(holder->GetTransform()->Find("Egg"), {}, {}, nullptr);
        RunSeconds(13);
        const Ref<RectTransform> backdrop = holder->GetTransform()->Find("Animation/Sky/Backdrop").As<RectTransform>();
        ASSERT_TRUE(backdrop);
        EXPECT_GE(backdrop->LocalPosition().y, static_cast<float>(height)) << width << "x" << height;
        // Across, the rise is the cinematic's own.
        if (height <= 720) {
            EXPECT_FLOAT_EQ(backdrop->LocalPosition().y, 800);
        }
        // Turned upright while the dragon is presented, the risen sky does not come down over the taller screen.
        holder->GetTransform().As<RectTransform>()->SetSizeDelta(Vector2{960, 2133});
        RunFrames(1);
        EXPECT_TRUE(!backdrop->Entity()->IsActiveInHierarchy() || backdrop->LocalPosition().y >= 2133)
            << width << "x" << height << " turned to 960x2133";
        Destroy(holder);
        RunFrames(1);
    }
}

} // namespace

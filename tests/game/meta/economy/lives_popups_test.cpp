#include "game/meta/economy/popups/not_enough_lives_popup.h"

#include "../../languages.h"
#include "../dragons/dragon_hub_test.h"

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/popups/match3_map_utils.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/hud/particles/resource_particle_animation.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/semidurables/infinite_lives_popup.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "host/billing/billing.h"
#include "support/engine_test.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIViewController;

namespace {

class LivesPopupsTest : public Testing::EngineTest {
protected:
    Ref<VelderEntity> At(const char* path) const { return root->Find(path)->Entity(); }

    const Ref<NotEnoughLivesPopup> popup =
        Instantiate(Resources::Load<NotEnoughLivesPopup>("NotEnoughPopups/NotEnoughLives"));
    const Ref<Transform> root = popup->Entity()->GetTransform();
};

TEST_F(LivesPopupsTest, OutOfLivesTheRefillStandsBesideTheOfferAndWithLivesTheOfferStandsAlone) {
    const auto hasLives = At("Frame/Content/HasLives")->GetComponent<NotEnoughLivesHasLivesGroup>();
    const auto outOfLives = At("Frame/Content/OutOfLives")->GetComponent<NotEnoughLivesOutOfLivesGroup>();
    ASSERT_TRUE(hasLives && outOfLives);
    RunFrames(1);

    hasLives->ShowHasLivesGroupLayout();
    EXPECT_FALSE(At("Frame/Content/Refill")->IsActiveSelf());
    EXPECT_EQ(root->Find("Frame/Content/Offer")->Position(), root->Find("Frame/Content/HasLives/Offer")->Position());

    outOfLives->ShowOutOfLivesLayout();
    EXPECT_TRUE(At("Frame/Content/Refill")->IsActiveSelf());
    EXPECT_EQ(root->Find("Frame/Content/Offer")->Position(), root->Find("Frame/Content/OutOfLives/Offer")->Position());
    EXPECT_EQ(root->Find("Frame/Content/Refill")->Position(),
              root->Find("Frame/Content/OutOfLives/Refill")->Position());
    EXPECT_NE(root->Find("Frame/Content/OutOfLives/Offer")->Position(),
              root->Find("Frame/Content/HasLives/Offer")->Position());
}

TEST_F(LivesPopupsTest, TheTooltipShowsWithTheCatcherOfTapsThatHidesIt) {
    popup->ShowTooltip();
    EXPECT_TRUE(At("Frame/Content/Offer/Tooltip")->IsActiveSelf());
    EXPECT_TRUE(At("Frame/Content/Offer/Tooltip/Touches")->IsActiveSelf());
    popup->HideTooltip();
    EXPECT_FALSE(At("Frame/Content/Offer/Tooltip")->IsActiveSelf());
}

TEST_F(LivesPopupsTest, TheStarsAndInfiniteLivesPopupsLoadFromTheirTemplates) {
    EXPECT_TRUE(Resources::Load<NotEnoughStarsPopup>("NotEnoughPopups/NotEnoughStars"));
    EXPECT_TRUE(Resources::Load<InfiniteLivesPopup>("Semidurables/InfiniteLivesPopup"));
}

} // namespace

namespace {

class StarsPopupTest : public DragonHubTests::DragonHubTest {};

} // namespace

// Short of stars, the popup's button offers the next level to win some; after the last level there is none to offer.
TEST_F(StarsPopupTest, ThePopupsButtonOpensTheNextLevelAndAfterTheLastOneSaysThereIsNone) {
    for (const auto& [level, offered] : {std::pair{4, true}, {65, false}}) {
        const Ref<PlayerManager> hub =
            Hub(R"({"resources": {"l": 5}, "level": )" + std::to_string(level) + "}", "story");
        PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, stack);
        RunFrames(10);
        ASSERT_TRUE(TopView().Is<NotEnoughStarsPopup>());
        TopView().As<NotEnoughStarsPopup>()->OnClicked();
        RunFrames(10);
        EXPECT_EQ(TopView().Is<PopupLevelStart>(), offered) << level;
        const Ref<Transform> toasts =
            FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
        EXPECT_EQ(toasts->ChildCount() > 0, !offered) << level;
        while (TopView()) {
            stack->PopImmediate();
        }
    }
}

// Before the first pre-booster unlocks, the caption over the padlocks says when the first can be taken, as the others
// unlock later; from then on it asks the player to take one along.
TEST_F(StarsPopupTest, TheStartPopupsBoosterCaptionSaysWhenTheFirstUnlocksWhileAllAreLocked) {
    for (const auto& [level, caption] :
         {std::pair<int, std::string>{1, "The first booster to take along unlocks at level 6"},
          {5, "The first booster to take along unlocks at level 6"},
          {6, "Take a booster along"},
          {12, "Take a booster along"}}) {
        const Ref<PlayerManager> hub =
            Hub(R"({"resources": {"l": 5}, "level": )" + std::to_string(level) + "}", "story");
        ASSERT_TRUE(Match3MapUtils::OpenStartMatch3Popup(
            hub, Services::Resolve<Tessaro::Locale::Localization>({}, nullptr), stack, "Normal", level, false, nullptr))
            << level;
        RunFrames(10);
        ASSERT_TRUE(TopView().Is<PopupLevelStart>()) << level;
        const Ref<Transform> found = TopView()->GetTransform()->Find("Frame/Content/BoostersCaption");
        EXPECT_EQ(found->Entity()->GetComponent<Label>()->Text(), caption) << level;
        while (TopView()) {
            stack->PopImmediate();
        }
    }
}

// The caption that says when the first booster unlocks stands on one line, in Spanish as in English, its letters at
// least as large as the English ones, across as upright: worded to fit its line, where Spanish had shrunk to two small
// lines.
TEST_F(StarsPopupTest, TheLockedBoostersCaptionStandsOnOneLineInEachLanguage) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"l": 5}, "level": 1})", "story");
    std::map<std::string, float> englishSizes;
    std::vector<std::tuple<std::string, int, float>> shown;
    Testing::InEachLanguage([&](const std::string& language) {
        for (const auto [width, height] : {std::pair{1280, 720}, {2560, 1080}, {720, 1280}, {1536, 2048}}) {
            Screen::SetResolution(width, height);
            ASSERT_TRUE(
                Match3MapUtils::OpenStartMatch3Popup(hub, Services::Resolve<Tessaro::Locale::Localization>({}, nullptr),
                                                     stack, "Normal", 1, false, nullptr));
            RunFrames(10);
            const Ref<Label> caption =
                TopView()->GetTransform()->Find("Frame/Content/BoostersCaption")->Entity()->GetComponent<Label>();
            const std::string shape = std::to_string(width) + "x" + std::to_string(height);
            const TextLayout layout = caption->Layout();
            if (language == "en") {
                englishSizes[shape] = layout.FontSize();
            }
            shown.emplace_back(language + " at " + shape + ": " + caption->Text(), layout.LineCount(),
                               layout.FontSize());
            while (TopView()) {
                stack->PopImmediate();
            }
        }
    });
    Screen::SetResolution(1280, 720);
    ASSERT_EQ(englishSizes.size(), 4u);
    for (const auto& [text, lines, size] : shown) {
        EXPECT_EQ(lines, 1) << text;
        const std::string shape = text.substr(text.find(" at ") + 4, text.find(':') - text.find(" at ") - 4);
        EXPECT_GE(size, englishSizes.at(shape) * 0.99f) << text;
    }
}

// On level 9 the colour bomb, held once, and the double bomb, held never, are unlocked; the double airplane opens at
// level 10. A locked cell explains itself, an empty one offers a purchase, and a held one is taken along or left.
TEST_F(StarsPopupTest, TheStartPopupsBoosterCellsExplainOfferOrToggleAsThePlayerStandsWithThem) {
    const Ref<PlayerManager> hub = Hub(R"({"resources": {"l": 5, "d": 1, "b": 0}, "level": 9})", "story");
    ASSERT_TRUE(Match3MapUtils::OpenStartMatch3Popup(hub, Services::Resolve<Tessaro::Locale::Localization>({}, nullptr),
                                                     stack, "Normal", 9, false, nullptr));
    RunFrames(10);
    const Ref<Tessaro::GUIControl::UIViewController> popup = TopView();
    ASSERT_TRUE(popup.Is<PopupLevelStart>());
    std::map<BoostersManager::BoosterType, Ref<BoosterItemCell>> cells;
    for (const Ref<BoosterItemCell>& cell : popup->Entity()->GetComponentsInChildren<BoosterItemCell>()) {
        cells[cell->BoosterItem()->BoosterType] = cell;
    }
    ASSERT_EQ(cells.size(), 3u);
    const Ref<BoosterItemCell> colourBomb = cells.at(BoostersManager::BoosterType::DISCO_BALL);
    const Ref<BoosterItemCell> airplanes = cells.at(BoostersManager::BoosterType::DOUBLE_AIRPLANE);

    airplanes->OnBoosterClick();
    RunFrames(2);
    const Ref<Transform> tooltip = airplanes->GetTransform()->Find("Tooltip");
    ASSERT_TRUE(tooltip) << "the tooltip stands at the locked cell";
    EXPECT_TRUE(tooltip->Entity()->IsActiveSelf());
    EXPECT_EQ(tooltip->Find("Label")->GetComponent<Label>()->Text(), "Unlocks at level 10");
    EXPECT_FALSE(airplanes->IsSelected());
    EXPECT_EQ(TopView(), popup);

    colourBomb->OnBoosterClick();
    EXPECT_TRUE(colourBomb->IsSelected());
    colourBomb->OnBoosterClick();
    EXPECT_FALSE(colourBomb->IsSelected()) << "a second click leaves it at home";

    cells.at(BoostersManager::BoosterType::DOUBLE_BOMB)->OnBoosterClick();
    RunFrames(10);
    EXPECT_TRUE(TopView().Is<PopupBuyBoosters>()) << "none held: the purchase is offered";
    while (TopView()) {
        stack->PopImmediate();
    }
}

namespace {

/// The lives popup over the game's own lives, timed items and shop, as the map opens it.
class LivesPopupHubTest : public DragonHubTests::DragonHubTest {
protected:
    /// A player with `lives` left, the next one `nextLifeIn` seconds away.
    void Player(int lives, int nextLifeIn = 0) {
        const std::int64_t next = Tessaro::Utils::TimeUtils::Timestamp() + nextLifeIn;
        hub = Hub(R"({"level": 4, "resources": {"c": 1000, "l": )" + std::to_string(lives) +
                      R"(}, "lives": {"nextLifeTimestamp": )" + std::to_string(next) + "}}",
                  "story");
    }
    /// The popup over the player's lives, as the map's level start opens it, or with `subcategory` another opener.
    Ref<NotEnoughLivesPopup> OpenPopup(const std::string& subcategory = "LivesPopup") {
        const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
        popup->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", subcategory, nullptr);
        RunFrames(2, 0);
        return popup;
    }
    Ref<NotEnoughLivesPopup> Open(int lives, int nextLifeIn = 0) {
        Player(lives, nextLifeIn);
        return OpenPopup();
    }
    static bool Shown(const Ref<NotEnoughLivesPopup>& popup, std::string_view path) {
        return popup->GetTransform()->Find(path)->Entity()->IsActiveInHierarchy();
    }
    static std::string Text(const Ref<NotEnoughLivesPopup>& popup, std::string_view path) {
        return popup->GetTransform()->Find(path)->Entity()->GetComponent<Tessaro::GUIControl::TQText>()->Text();
    }
    /// Which of the counter's three sub-views shows.
    static std::string CounterShows(const Ref<NotEnoughLivesPopup>& popup) {
        std::string shown;
        for (const char* view : {"NextLife", "Full", "Infinite"}) {
            if (Shown(popup, std::string("Frame/Content/Counter/") + view)) {
                shown += view;
            }
        }
        return shown;
    }

    Ref<PlayerManager> hub;
};

TEST_F(LivesPopupHubTest, OutOfLivesTheRefillShowsAndTheCounterCountsDownToTheNextLife) {
    const Ref<NotEnoughLivesPopup> popup = Open(0, 300);
    EXPECT_EQ(TopView(), popup);
    EXPECT_TRUE(Shown(popup, "Frame/Content/OutOfLives"));
    EXPECT_FALSE(Shown(popup, "Frame/Content/HasLives"));
    EXPECT_TRUE(Shown(popup, "Frame/Content/Refill"));
    // The refill's heart says how many lives it gives: all five.
    EXPECT_EQ(Text(popup, "Frame/Content/Refill/Heart/Count"), "5");
    EXPECT_EQ(CounterShows(popup), "NextLife");
    EXPECT_EQ(Text(popup, "Frame/Content/Counter/Heart/Count"), "0");
    // The expanded form keeps the zero seconds.
    EXPECT_EQ(Text(popup, "Frame/Content/Counter/NextLife/Time"), "5m 0s");
}

TEST_F(LivesPopupHubTest, TheRefillFillsTheLivesForCoinsAndClosesAndWithTooFewCoinsOpensTheShopAbove) {
    const Ref<NotEnoughLivesPopup> popup = Open(0, 300);
    EXPECT_EQ(popup->GetTransform()->Find("Frame/Content/Refill/Buy/Price/Amount")->GetComponent<Label>()->Text(),
              "<sprite=0>" + std::to_string(hub->LivesManager->PriceLives()));
    popup->BuyLives();
    RunFrames(2, 0);
    EXPECT_EQ(hub->LivesManager->LivesAmount(), 5);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 1000 - hub->LivesManager->PriceLives());
    EXPECT_NE(TopView(), popup);

    hub->PlayerModel->Resources->Set("c", 10);
    hub->LivesManager->ClearLives();
    const Ref<NotEnoughLivesPopup> again = PopupCreationUtils::CreateNotEnoughLivesPopup();
    again->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", "LivesPopup", nullptr);
    RunFrames(2, 0);
    again->BuyLives();
    RunFrames(10);
    EXPECT_TRUE(TopView().Is<StorePopup>());
    stack->PopImmediate();
    EXPECT_EQ(TopView(), again) << "the lives popup stays under the shop";
    EXPECT_EQ(hub->LivesManager->LivesAmount(), 0);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 10);
}

TEST_F(LivesPopupHubTest, WithEveryLifeTheRefillHidesAndTheCounterShowsThemFull) {
    const Ref<NotEnoughLivesPopup> popup = Open(5);
    EXPECT_TRUE(Shown(popup, "Frame/Content/HasLives"));
    EXPECT_FALSE(Shown(popup, "Frame/Content/OutOfLives"));
    EXPECT_FALSE(Shown(popup, "Frame/Content/Refill"));
    EXPECT_EQ(CounterShows(popup), "Full");
}

TEST_F(LivesPopupHubTest, InfiniteLivesCountDownToTheirEndAndThenTheCounterGoesBackToTheLives) {
    const Ref<NotEnoughLivesPopup> popup = Open(0, 300);
    hub->SemidurablesManager->ReceiveSemidurableItem(1, "Test", "");
    RunFrames(1, 0);
    EXPECT_EQ(CounterShows(popup), "Infinite");
    EXPECT_EQ(Text(popup, "Frame/Content/Counter/Infinite/Time"), "1h 0m");

    Time::SkipWallClock(3601);
    RunFrames(2, 0);
    EXPECT_FALSE(hub->LivesManager->IsSemidurableActive());
    EXPECT_NE(CounterShows(popup), "Infinite");
    EXPECT_NE(CounterShows(popup), "");
}

// The first popup of a run asks for the products before billing is up: that load fails at once. The offer showed
// nothing for as long as the popup stayed open; now the products are asked for again once billing is up, and the
// popup, which keeps listening after a failed load, shows its offer when they come.
TEST_F(LivesPopupHubTest, APopupOpenedBeforeBillingIsUpShowsItsOfferWhenTheProductsCome) {
    std::vector<Tessaro::Purchase::LoadProductsState> loads;
    hub = Hub(R"({"level": 4, "resources": {"c": 1000, "l": 5}})", "story");
    ASSERT_FALSE(hub->StoreManager->HavePurchasesLoaded());
    const auto listener = Make<Object>();
    hub->StoreManager->OnProductsUpdatedList.Add(
        listener, [&loads](Tessaro::Purchase::LoadProductsState state) { loads.push_back(state); });
    const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
    popup->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", "LivesPopup", nullptr);
    ASSERT_EQ(loads, std::vector{Tessaro::Purchase::LoadProductsState::Error}) << "billing is not up yet";
    EXPECT_FALSE(Shown(popup, "Frame/Content/Offer/Purchase"));

    RunFrames(30, 0.05f);
    EXPECT_EQ(loads.back(), Tessaro::Purchase::LoadProductsState::Success);
    ASSERT_TRUE(Shown(popup, "Frame/Content/Offer/Purchase")) << "the same popup, never reopened";
    EXPECT_FALSE(Shown(popup, "Frame/Content/Offer/Loading"));
    EXPECT_EQ(
        popup->GetTransform()
            ->Find("Frame/Content/Offer/Purchase/Buy/Price")
            ->GetComponent<Tessaro::GUIControl::ZarnTextPro>()
            ->Text(),
        hub->StoreManager->GetFormattedPriceByProductId(
            hub->StoreManager->GetItemById(hub->ConfigModel->GetStringGlobal(NotEnoughLivesPopup::kOutOfMovePurchaseId))
                ->StoreId));

    hub->StoreManager->OnProductsUpdatedList.RemoveAllOf(listener);
    EXPECT_FALSE(hub->StoreManager->OnProductsUpdatedList.HasListeners()) << "once filled it stops listening";
}

// With billing up, a load of the products that fails (the platform's store cannot be reached) leaves no offer to
// show: the offer hides, panel, title and info button and all, where an empty blue panel had stood, and what stands
// beside or above it stands alone in the middle, the refill out of lives, the counter once the lives are back.
// Another screen's load that brings the products shows the offer, and the counter goes back to its place above it.
TEST_F(LivesPopupHubTest, AnOfferWhoseProductsFailToLoadHidesUntilALaterLoadBringsThem) {
    hub = Hub(R"({"level": 4, "resources": {"c": 1000, "l": 0}, "lives": {"nextLifeTimestamp": )" +
                  std::to_string(Tessaro::Utils::TimeUtils::Timestamp() + 300) + "}}",
              "story");
    RunFrames(30, 0.05f);
    ASSERT_FALSE(hub->StoreManager->HavePurchasesLoaded()) << "nobody has asked yet";
    Host::Billing::Disconnect();
    const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
    popup->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", "LivesPopup", nullptr);
    RunFrames(5, 0.05f);
    ASSERT_FALSE(hub->StoreManager->HavePurchasesLoaded());
    const Ref<Transform> root = popup->GetTransform();
    for (const Ref<Image>& picture : root->Find("Frame/Content/Offer")->GetComponentsInChildren<Image>()) {
        EXPECT_FALSE(picture->IsActiveAndEnabled()) << picture->Entity()->Name() << " of the offer shows";
    }
    const Vector3 middle = root->Find("Frame/Content")->Position();
    ASSERT_TRUE(Shown(popup, "Frame/Content/Refill"));
    EXPECT_FLOAT_EQ(root->Find("Frame/Content/Refill")->Position().x, middle.x) << "the refill across";

    hub->LivesManager->BuyFullfill("BuyLives", "Test");
    RunFrames(1, 0);
    ASSERT_FALSE(Shown(popup, "Frame/Content/Refill"));
    EXPECT_EQ(root->Find("Frame/Content/Counter")->Position(), middle) << "the counter";

    Host::Billing::Connect();
    hub->StoreManager->LoadProducts();
    RunFrames(5, 0.05f);
    ASSERT_TRUE(Shown(popup, "Frame/Content/Offer/Purchase"));
    EXPECT_EQ(root->Find("Frame/Content/Offer/Purchase/Title")->GetComponent<Label>()->Text(),
              "Unlimited lives for 1h");
    EXPECT_EQ(root->Find("Frame/Content/Counter")->Position(),
              root->Find("Frame/Content/HasLives/Counter")->Position());
}

TEST_F(LivesPopupHubTest, AtTheCapOfInfiniteLivesTheOfferIsGreyAndBuyingItOnlySaysSo) {
    Player(5);
    for (int hour = 0; hour < 24; ++hour) {
        hub->SemidurablesManager->ReceiveSemidurableItem(1, "Test", "");
    }
    ASSERT_TRUE(hub->LivesManager->IsSemidurableMaxCapAchieved());
    const Ref<NotEnoughLivesPopup> capped = OpenPopup("LivesHUD");
    RunFrames(30, 0.05f);
    ASSERT_TRUE(Shown(capped, "Frame/Content/Offer/Purchase")) << "the platform's products are in";
    EXPECT_TRUE(Shown(capped, "Frame/Content/Offer/Purchase/Buy/PriceGrey"));
    EXPECT_FALSE(Shown(capped, "Frame/Content/Offer/Purchase/Buy/Price"));

    capped->PurchaseProduct();
    RunFrames(2, 0);
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    EXPECT_GT(toasts->ChildCount(), 0);
    EXPECT_FALSE(VelderEntity::Find("BlockPurchaseScreen(Clone)")) << "no purchase was started";
    EXPECT_EQ(TopView(), capped);
}

// The tooltip that explains the offer of unlimited lives hangs from its info button over the offer, wider than it, and
// reads in two lines in each language, so that the offer's price stays in sight under it, and with no lives left the
// refill beside it too, on every shape; it had read in three lines in English and four in Spanish, over the price.
// The unlimited lives that it explains stand wholly under it, where the top of their heart had shown above it and
// the edge of their duration's letters below it.
TEST_F(LivesPopupHubTest, TheOffersTooltipLeavesItsPriceAndTheRefillInSightInEachLanguage) {
    const auto onScreen = [](const Ref<NotEnoughLivesPopup>& popup, std::string_view path) {
        return RectTransformUtility::ScreenRect(*popup->GetTransform()->Find(path)->GetComponent<RectTransform>());
    };
    // A label's letters, as wide and as tall as its lines about its middle.
    const auto letters = [&](const Ref<NotEnoughLivesPopup>& popup, std::string_view path) {
        const Rect area = onScreen(popup, path);
        const Ref<Label> label = popup->GetTransform()->Find(path)->GetComponent<Label>();
        const Vector2 size = label->Layout().Size() * (area.width / label->GetComponent<RectTransform>()->Size().x);
        return Rect{area.Center().x - size.x / 2, area.Center().y - size.y / 2, size.x, size.y};
    };
    Testing::InEachLanguage([&](const std::string& language) {
        for (const int lives : {0, 5}) {
            const Ref<NotEnoughLivesPopup> popup = Open(lives, 300);
            RunFrames(30, 0.05f);
            ASSERT_TRUE(Shown(popup, "Frame/Content/Offer/Purchase"))
                << "the platform's products are in, " << language << " with " << lives << " lives";
            popup->ShowTooltip();
            for (const auto [width, height] : {std::pair{1280, 720},
                                               {2560, 1080},
                                               {1024, 768},
                                               {900, 900},
                                               {720, 1280},
                                               {1080, 2340},
                                               {1536, 2048}}) {
                Screen::SetResolution(width, height);
                RunFrames(2, 0);
                const std::string where = language + " with " + std::to_string(lives) + " lives at " +
                                          std::to_string(width) + "x" + std::to_string(height);
                const Ref<Transform> bubble = popup->GetTransform()->Find("Frame/Content/Offer/Tooltip/Bubble");
                EXPECT_EQ(bubble->Find("Label")->GetComponent<Label>()->Layout().LineCount(), 2) << where;
                std::vector<std::pair<std::string, Rect>> kept{
                    {"the offer's price", onScreen(popup, "Frame/Content/Offer/Purchase/Buy")},
                    {"the counter", onScreen(popup, "Frame/Content/Counter")}};
                if (lives == 0) {
                    kept.emplace_back("the refill's name", letters(popup, "Frame/Content/Refill/Label"));
                    kept.emplace_back("the refill's heart", onScreen(popup, "Frame/Content/Refill/Heart"));
                    kept.emplace_back("the refill's price", onScreen(popup, "Frame/Content/Refill/Buy"));
                }
                // The bubble, its arrow up at the info button and its text.
                for (const char* part : {"Bubble", "Arrow", "Label"}) {
                    const Rect drawn = onScreen(popup, "Frame/Content/Offer/Tooltip/Bubble/" + std::string(part));
                    for (const auto& [name, area] : kept) {
                        const Rect shared = drawn.Intersection(area);
                        EXPECT_TRUE(shared.width < 1 || shared.height < 1)
                            << "its " << part << " over " << name << " in " << where;
                    }
                    EXPECT_TRUE(onScreen(popup, "Frame").Holds(drawn)) << "its " << part << " in " << where;
                }
                // The unlimited lives that it explains hide under it whole: no edge of the heart or its duration's
                // letters peeks out.
                const Rect drawn = onScreen(popup, "Frame/Content/Offer/Tooltip/Bubble/Bubble");
                for (const auto& [name, area] :
                     {std::pair{"heart", onScreen(popup, "Frame/Content/Offer/Purchase/Picture")},
                      {"duration", letters(popup, "Frame/Content/Offer/Purchase/Time")}}) {
                    EXPECT_TRUE(drawn.Holds(area))
                        << "the offer's " << name << " at " << area.y << " to " << area.YMax() << " under " << drawn.y
                        << " to " << drawn.YMax() << " in " << where;
                }
            }
            stack->PopImmediate();
        }
    });
    Screen::SetResolution(1280, 720);
}

// Bought twice over while the first purchase ran, the offer still closes its popup once: the popup beneath stays.
TEST_F(LivesPopupHubTest, ABoughtOfferClosesItsPopupOnceEvenWhenBoughtTwiceOver) {
    Open(0, 300);
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, stack);
    const Ref<UIViewController> beneath = TopView();
    const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
    popup->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", "LivesPopup", nullptr);
    RunFrames(30, 0.05f);
    ASSERT_EQ(TopView(), popup);
    ASSERT_TRUE(Shown(popup, "Frame/Content/Offer/Purchase")) << "the platform's products are in";
    popup->PurchaseProduct();
    popup->PurchaseProduct();
    EXPECT_EQ(TopView(), popup) << "the popup waits for the shop's word";

    hub->StoreManager->OnPurchaseFinished.Raise();
    RunFrames(2, 0);
    EXPECT_EQ(TopView(), beneath);
    EXPECT_FALSE(hub->StoreManager->OnPurchaseFinished.HasListeners());
}

// From the HUD's lives button the popup has a HUD: a bought offer sends coins and a life from its button to it.
TEST_F(LivesPopupHubTest, ABoughtOfferSendsCoinsAndALifeToTheHUDThatOpenedIt) {
    Open(0, 300);
    const Ref<ResourceTopBarComponent> bar =
        Instantiate(Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent));
    RunFrames(1, 0);
    const Ref<NotEnoughLivesPopup> popup = PopupCreationUtils::CreateNotEnoughLivesPopup();
    popup->Init(hub, stack, Services::Resolve<Tessaro::Locale::Localization>(), "BuyLives", "LivesHUD",
                bar->HUDPlayerResources);
    RunFrames(30, 0.05f);
    popup->PurchaseProduct();
    hub->StoreManager->OnPurchaseFinished.Raise();
    EXPECT_EQ(bar->HUDPlayerResources->Entity()->GetComponents<ResourceParticleAnimation>().size(), 2u);
    EXPECT_NE(TopView(), popup);
}

} // namespace

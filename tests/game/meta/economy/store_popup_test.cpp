/*
 * Tests the shop popup from its parts up to the whole screen. The first group builds offers by
 * hand and checks how they are sorted into list cells, drawn on cards and searched for timed
 * items. The later groups open the popup over a hub and follow the products as they arrive, at
 * once from a mock store or some frames later from the game's own billing. The last tests measure
 * screen rectangles over a range of resolutions. Since the views are reached by path, the names
 * inside the popup's template are part of what is tested.
 */
#include "game/meta/economy/popups/store_popup.h"

#include "../dragons/dragon_hub_test.h"

#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/purchase/platform/mock_purchase_store.h"
#include "framework/purchase/tessaro_purchase_store.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/store_model.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "support/engine_test.h"

#include <array>
#include <gmock/gmock.h>
#include <utility>

using namespace Velder;
using Tessaro::GUIControl::ZarnTextPro;

namespace {

// The product id is the offer's id with "zarn." in front, which is why the tests below expect
// "zarn.big" where they pass "big". An extraSemidurable of 0 means no extra timed item.
Ref<StoreItem> Offer(const std::string& id, ResourcePool rewards, int extraSemidurable = 0,
                     const std::string& offer = StoreItem::kShopItem) {
    const auto item = Make<StoreItem>();
    item->Id = id;
    item->StoreId = "zarn." + id;
    item->OfferName = offer;
    item->BundleName = "LID_" + id;
    item->Rewards = Make<BundleItem>();
    *item->Rewards->ResourcePool = std::move(rewards);
    item->Rewards->ExtraSemidurableReward = extraSemidurable;
    return item;
}

// Two kinds of timed item for the tests to refer to: 7 is under the key "l" and lasts 3600
// seconds, 8 is under "f" and lasts 600. Other numbers, such as the 99 used below, are unknown to
// this configuration.
Ref<ConfigModel> ConfigWithTimedItems() {
    const auto config = Make<ConfigModel>();
    SemidurableItemCollectionTypeModel::Table kinds;
    const auto lives = Make<SemidurableItemTypeModel>();
    lives->IdSemidurableItem = 7;
    lives->SemidurableKey = "l";
    lives->CooldownSemidurable = 3600;
    // The table key repeats the item's own id. Rewards refer to a timed item by that number, so
    // the two have to agree.
    kinds.Set(7, lives);
    const auto food = Make<SemidurableItemTypeModel>();
    food->IdSemidurableItem = 8;
    food->SemidurableKey = "f";
    food->CooldownSemidurable = 600;
    kinds.Set(8, food);
    config->SemidurableItemCollectionTypeModel = Make<SemidurableItemCollectionTypeModel>(std::move(kinds));
    return config;
}

std::string TextOf(const Ref<VelderEntity>& root, std::string_view path) {
    const Ref<Transform> found = root->GetTransform()->Find(path);
    // A wrong path yields a marker text, so the comparison fails with a readable message. An
    // entity that is found must carry a ZarnTextPro, as its text is read without a check.
    return found ? found->Entity()->GetComponent<ZarnTextPro>()->Text() : "<missing>";
}

class StorePopupTest : public Testing::EngineTest {};

TEST_F(StorePopupTest, TheListPairsCoinPacksAndGivesEachBundleACellOfItsOwn) {
    // The "lives" offer is not a shop item and has to vanish from the list without separating
    // pack1 from pack2. The zero amount of s in pack2 does not turn it into a bundle.
    const std::vector<Ref<StoreItem>> items = {
        Offer("pack1", {{"c", 100}}),           Offer("lives", {{"c", 5}, {"sd", 7}}, 0, "Lives"),
        Offer("pack2", {{"c", 200}, {"s", 0}}), Offer("bundle1", {{"c", 300}, {"h", 2}}),
        Offer("pack3", {{"c", 400}}),           Offer("bundle2", {{"c", 500}, {"sd", 7}}),
        Offer("pack4", {{"c", 600}}),
    };
    // The price callback receives the product id, not the offer's id, and its result is stored
    // with the item it belongs to.
    const auto cells =
        StoreScrollView::BuildCells(items, [](const std::string& productId) { return productId + " price"; });

    std::vector<std::vector<std::string>> shown;
    for (const StoreScrollViewCellItemModel& cell : cells) {
        // Each cell is flattened to a label followed by its ids, with "-" for an empty slot, so
        // that the whole list can be compared in one step.
        std::vector<std::string> ids{cell.IsBundle ? "bundle:" : "coins:"};
        for (const Ref<StoreItem>& item : cell.Items) {
            ids.push_back(item ? item->Id : "-");
        }
        shown.push_back(ids);
    }
    using testing::ElementsAre;
    // The first offer of a cell settles its kind. bundle1 comes when no coin cell is open and
    // stands alone; pack3 opens a coin cell, and the next shop offer, bundle2, takes its second
    // slot. pack4 has no follower, so its second slot is null.
    EXPECT_THAT(shown, ElementsAre(ElementsAre("coins:", "pack1", "pack2"), ElementsAre("bundle:", "bundle1"),
                                   ElementsAre("coins:", "pack3", "bundle2"), ElementsAre("coins:", "pack4", "-")));
    EXPECT_THAT(cells[2].PriceFormatted, ElementsAre("zarn.pack3 price", "zarn.bundle2 price"));
}

TEST_F(StorePopupTest, ABundleCardShowsItsCoinsAndTimedItemsAndHandsTheirIconsToItsBuyer) {
    const Ref<ConfigModel> config = ConfigWithTimedItems();
    const Ref<StoreItemBundleCell> card =
        Instantiate(Resources::Load<StoreItemBundleCell>("Store/StoreItemBundleCell"));
    ASSERT_TRUE(card);
    // The offer is a temporary whose reference goes away with this statement, yet the click
    // further down must still report its product id. The card therefore has to keep what it needs
    // beyond Init.
    card->Init(*Offer("big", {{"c", 1000}, {"sd", 7}}, 8), nullptr, config, nullptr, "4,99 EUR");

    const Ref<VelderEntity> root = card->Entity();
    EXPECT_EQ(TextOf(root, "Coins/Amount"), "<sprite=0>1000");
    const Ref<Transform> goods = root->GetTransform()->Find("Goods");
    // Coins have a place of their own, so the goods row holds one entry, for timed item 7. The
    // extra item 8 is shown apart, under "Extra".
    ASSERT_EQ(goods->ChildCount(), 1);
    // The expected text comes from the same formatter that displays durations, so the test fixes
    // the 3600 seconds taken from the configuration and not the wording.
    EXPECT_EQ(TextOf(goods->Child(0)->Entity(), "Amount"),
              Tessaro::Utils::TimeUtils::FormatTime(std::int64_t{3600}, false));
    EXPECT_TRUE(root->GetTransform()->Find("Extra")->Entity()->IsActiveSelf());
    EXPECT_EQ(TextOf(root, "Extra/Time"), Tessaro::Utils::TimeUtils::FormatTime(std::int64_t{600}, false));

    std::string bought;
    std::size_t icons = 0;
    Object owner;
    // The handler is bound to owner and writes into locals by reference, so the click has to
    // happen while all of them are in scope.
    card->OnPurchaseSelected = {
        &owner, [&](const std::string& productId, Vector3, const std::vector<Ref<VelderEntity>>& powerUps) {
            bought = productId;
            icons = powerUps.size();
        }};
    card->OnPurchaseClick();
    EXPECT_EQ(bought, "zarn.big");
    // One icon is handed over although the offer carries two timed items: it matches the single
    // entry of the goods row, and the extra item is not counted.
    EXPECT_EQ(icons, 1u);

    // The same card is initialised again with a poorer offer, so whatever the first offer left
    // behind has to go. Timed item 99 is not configured and brings no icon, and the extra part is
    // switched off again.
    card->Init(*Offer("plain", {{"c", 50}, {"sd", 99}}), nullptr, config, nullptr, "1");
    EXPECT_FALSE(root->GetTransform()->Find("Extra")->Entity()->IsActiveSelf());
    EXPECT_TRUE(card->GetPowerUpsInstances().empty());
}

TEST_F(StorePopupTest, ALoneLastCoinPackLeavesTheOtherSlotOfItsCellEmpty) {
    const Ref<StoreScrollViewCell> cell =
        Instantiate(Resources::Load<StoreScrollViewCell>("Store/StoreScrollViewCell"));
    ASSERT_TRUE(cell);
    // The price callback is left empty here, so building the cells has to cope without one.
    auto cells = StoreScrollView::BuildCells({Offer("pack", {{"c", 300}})}, {});
    ASSERT_EQ(cells.size(), 1u);
    cell->UpdateView(cells[0]);
    const Ref<Transform> gold = cell->Entity()->GetTransform()->Find("Gold");
    EXPECT_EQ(gold->Child(0)->ChildCount(), 1);
    // The unused slot is hidden as a whole; the model still has two places, the second without an
    // offer.
    EXPECT_FALSE(gold->Child(1)->Entity()->IsActiveSelf());
    EXPECT_TRUE(cells[0].HasPendingVisualSizeChange);

    // Shown again, the cell keeps one card per slot.
    cell->UpdateView(cells[0]);
    // The frame gives the removal of a replaced card time to take effect before the children are
    // counted. If UpdateView only added cards, the slot would hold two.
    RunFrames(1);
    EXPECT_EQ(gold->Child(0)->ChildCount(), 1);
}

TEST_F(StorePopupTest, APurchaseGivesInfiniteLivesOnlyThroughATimedItemOfLives) {
    const Ref<ConfigModel> config = ConfigWithTimedItems();
    struct Case {
        ResourcePool rewards;
        int extra;
        bool lives;
    };
    // The item counts when its key is "l", whether it comes as the extra (7) or in the pool beside
    // coins. Item 8 has another key and 99 is not configured, so neither counts. A pool that holds
    // nothing but the timed item gives false as well.
    const std::vector<Case> cases = {
        {{{"c", 100}}, 0, false},           {{{"c", 100}}, 7, true}, {{{"c", 100}}, 8, false},
        {{{"c", 100}, {"sd", 7}}, 8, true}, {{{"sd", 7}}, 0, false}, {{{"c", 100}}, 99, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorePopup::HasSemidurableItem(*Offer("x", c.rewards, c.extra), *config), c.lives)
            << c.rewards.ToString() << " extra " << c.extra;
    }
}

TEST_F(StorePopupTest, TheShopsTemplateHasItsSlotsAndItsList) {
    const Ref<StorePopup> popup = Instantiate(Resources::Load<StorePopup>("Store/StorePopup"));
    ASSERT_TRUE(popup);
    const Ref<Transform> root = popup->Entity()->GetTransform();
    // These paths are a contract with the template: renaming or moving one of the entities there
    // breaks every lookup by path, so both have to change together.
    for (const char* path : {"Frame/Content/Static/Big0", "Frame/Content/Static/Small2", "Frame/Content/Dynamic/List",
                             "Frame/Content/Static/More", "Frame/CoinBar"}) {
        EXPECT_TRUE(root->Find(path)) << path;
    }
    EXPECT_TRUE(root->Find("Frame/Content/Dynamic/List")->Entity()->GetComponent<StoreScrollView>());

    // The more-offers button goes with the fixed cards: on the list that it opens it would offer what is shown.
    const Ref<VelderEntity> more = root->Find("Frame/Content/Static/More")->Entity();
    // The button's own flag is switched on first, so that its being hidden at the end can come
    // only from its parent, Static.
    more->SetActive(true);
    root->Find("Frame/Content/Static")->Entity()->SetActive(false);
    root->Find("Frame/Content/Dynamic")->Entity()->SetActive(true);
    EXPECT_FALSE(more->IsActiveInHierarchy());
}

/// The shop of a hub over the shipped catalogue, opened before the platform's store has said what it sells; the
/// store here answers the moment it is asked.
class StorePopupLoadingTest : public DragonHubTests::DragonHubTest {
protected:
    StorePopupLoadingTest() {
        // The hub has to exist first, because the product list below is made from the ids in its
        // catalogue.
        hub = Hub(R"({"level": 3, "resources": {"c": 500}})", "story");
        std::vector<Tessaro::Purchase::Product> products;
        for (const std::string& id : hub->ConfigModel->Store->ProductIds()) {
            products.push_back({.Id = id, .Price = 2, .Currency = "EUR", .FormattedPrice = "2 EUR"});
        }
        // This sets what the mock store will sell, but loads nothing: the products count as loaded
        // only after someone asks for them, which the test relies on.
        platform->SetProductMockList(products);
        // Replaces the hub's store manager before a popup is opened. A popup opened earlier would
        // talk to the previous manager and not to the mock store.
        hub->StoreManager = Make<ZarnStoreManager>(platform, nullptr, nullptr, hub->ConfigModel, hub, nullptr);
    }

    Ref<PlayerManager> hub;
    const Ref<Tessaro::Purchase::TessaroPurchaseStore> platform =
        Make<Tessaro::Purchase::TessaroPurchaseStore>(Make<Tessaro::Purchase::MockPurchaseStore>());
};

/// The seven shapes of screen that a player meets: across, wider, 4:3, square, two upright phones and an upright
/// tablet.
constexpr std::array<std::pair<int, int>, 7> kShapes{
    {{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}};

TEST_F(StorePopupLoadingTest, AShopOpenedBeforeTheProductsArriveFillsItsSlotsWhenTheyComeAndThenStopsListening) {
    const Ref<ZarnStoreManager> store = hub->StoreManager;
    ASSERT_FALSE(store->HavePurchasesLoaded());
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    // Init asks the store for the missing products and the mock answers inside that call, so the
    // checks below need no frames in between.
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    const Ref<Transform> root = popup->GetTransform();
    // Reads the entity's own flag and ignores its parents, which is enough here because each part
    // is switched separately.
    const auto shown = [&root](const char* path) { return root->Find(path)->Entity()->IsActiveSelf(); };
    const auto cards = [&root](const char* slot) {
        return root->Find(std::string("Frame/Content/Static/") + slot)->ChildCount();
    };
    ASSERT_TRUE(store->HavePurchasesLoaded()) << "the shop asks for the products it lacks";
    EXPECT_FALSE(shown("Frame/Content/Loading"));
    EXPECT_TRUE(shown("Frame/Content/Static/More"));
    EXPECT_EQ(cards("Big0"), 1);
    EXPECT_EQ(cards("Small2"), 1);

    // Raising the event by hand plays a store that reports its products a second time. A shop that
    // still listened could fill the slots again, and the count would go up to 2.
    store->OnProductsUpdatedList.Raise(Tessaro::Purchase::LoadProductsState::Success);
    EXPECT_EQ(cards("Big0"), 1) << "a second list adds no cards";
    EXPECT_EQ(cards("Small2"), 1);
}

/// The shop over the game's own billing, which says that it is supported only a few frames after the start.
class StorePopupEarlyTest : public DragonHubTests::DragonHubTest {};

TEST_F(StorePopupEarlyTest, AShopOpenedBeforeBillingIsUpFillsItsCardsWhenTheProductsCome) {
    const Ref<PlayerManager> hub = Hub(R"({"level": 3, "resources": {"c": 500}})", "story");
    ASSERT_FALSE(hub->StoreManager->HavePurchasesLoaded());
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    const Ref<Transform> root = popup->GetTransform();
    const auto shown = [&root](const char* path) { return root->Find(path)->Entity()->IsActiveSelf(); };
    ASSERT_FALSE(hub->StoreManager->HavePurchasesLoaded()) << "the first load fails: billing is not up";
    // While there are no products, the shop offers neither cards nor the button that leads to the
    // full list.
    EXPECT_FALSE(shown("Frame/Content/Static/More"));
    EXPECT_EQ(root->Find("Frame/Content/Static/Big0")->ChildCount(), 0);

    // 30 frames of 0.05 seconds give billing 1.5 seconds of game time to come up and deliver the
    // products.
    RunFrames(30, 0.05f);
    ASSERT_TRUE(hub->StoreManager->HavePurchasesLoaded());
    EXPECT_FALSE(shown("Frame/Content/Loading"));
    EXPECT_TRUE(shown("Frame/Content/Static/More"));
    EXPECT_EQ(root->Find("Frame/Content/Static/Big0")->ChildCount(), 1);
    EXPECT_EQ(root->Find("Frame/Content/Static/Small2")->ChildCount(), 1);
    EXPECT_FALSE(hub->StoreManager->OnProductsUpdatedList.HasListeners()) << "once filled it stops listening";
}

TEST_F(StorePopupLoadingTest, TheMoreOffersButtonSwapsTheFixedCardsForTheListOfEveryShopItem) {
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    // The player taps the button on the shop once it is up.
    RunFrames(30);
    popup->ShowDynamicBundles();
    // The list gets a few frames to build its cells before the cards are collected.
    RunFrames(5);
    const Ref<Transform> content = popup->GetTransform()->Find("Frame/Content");
    EXPECT_FALSE(content->Find("Static")->Entity()->IsActiveSelf());
    ASSERT_TRUE(content->Find("Dynamic")->Entity()->IsActiveSelf());

    std::vector<std::string> shown;
    // The cards are compared in the order in which the hierarchy returns them, so this checks the
    // order on screen as well as the selection.
    for (const Ref<StoreItemCell>& card : content->Find("Dynamic")->GetComponentsInChildren<StoreItemCell>()) {
        shown.push_back(card->ProductId());
    }
    // The starter pack has a cell of its own and the coin packs go in pairs; the lives pack is sold elsewhere.
    EXPECT_THAT(shown,
                testing::ElementsAre("zarn.pack.starter", "zarn.coins.small", "zarn.coins.medium", "zarn.coins.large"));
}

// Upright the narrower frame brings the ends of the title's ribbon over the corner where the coin counter stands: on
// every shape the counter stands clear of the ribbon and of the cards, and the cards of the button under them.
TEST_F(StorePopupLoadingTest, TheCoinCounterStandsClearOfTheRibbonAndTheCardsOnEveryShape) {
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    RunFrames(30);
    // Gives the rectangle in screen pixels as it is now. It has to be called again after each
    // change of resolution, since an earlier result does not follow the layout.
    const auto placed = [&popup](const char* path) {
        return RectTransformUtility::ScreenRect(*popup->GetTransform()->Find(path).As<RectTransform>());
    };
    // Two rectangles overlap only if their common part is more than half a pixel in both
    // directions. Edges that touch, or a sliver 0.4 wide and 100 high left by rounding, do not
    // count.
    const auto overlap = [](const Rect& a, const Rect& b) {
        const Rect both = a.Intersection(b);
        return both.width > 0.5f && both.height > 0.5f;
    };
    const std::vector<std::string> cards{"Frame/Content/Static/Big0", "Frame/Content/Static/Small0",
                                         "Frame/Content/Static/Small1", "Frame/Content/Static/Small2"};
    for (const auto& [width, height] : kShapes) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        // The layout needs frames to follow the new size; measured at once, the rectangles could
        // still belong to the previous shape.
        RunFrames(5);
        const Rect counter = placed("Frame/CoinBar");
        EXPECT_FALSE(overlap(counter, placed("Frame/Ribbon"))) << shape;
        for (const std::string& card : cards) {
            EXPECT_FALSE(overlap(counter, placed(card.c_str()))) << shape << ", " << card;
            EXPECT_FALSE(overlap(placed(card.c_str()), placed("Frame/Content/Static/More"))) << shape << ", " << card;
        }
    }
    // The resolution is global, so it is set back for the tests that run after this one.
    Screen::SetResolution(1280, 720);
}

// The list of every offer stands on a panel of its own, which comes down under the coin counter, where across and
// upright its top had run under the counter; each of its cards stands whole within it with no scroll, upright its
// third column too.
TEST_F(StorePopupLoadingTest, TheListOfEveryOfferStandsUnderTheCoinCounterWithItsCardsWholeWithinItOnEveryShape) {
    const Ref<StorePopup> popup = PopupCreationUtils::CreateStorePopup();
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), nullptr);
    RunFrames(30);
    // The list is opened once, before the shapes change, so the loop checks that an open list
    // adapts and not that it is built anew for each size.
    popup->ShowDynamicBundles();
    const Ref<Transform> list = popup->GetTransform()->Find("Frame/Content/Dynamic/List");
    const Ref<Transform> counter = popup->GetTransform()->Find("Frame/CoinBar");
    for (const auto& [width, height] : kShapes) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        RunFrames(5);
        const Rect panel = RectTransformUtility::ScreenRect(*list.As<RectTransform>());
        const Rect coins = RectTransformUtility::ScreenRect(*counter.As<RectTransform>());
        const Rect both = panel.Intersection(coins);
        EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << shape;
        const std::vector<Ref<StoreItemCell>> cards = list->GetComponentsInChildren<StoreItemCell>();
        // Four is the number of shop items in the catalogue. The check also keeps the loop below
        // from passing on an empty list.
        ASSERT_EQ(cards.size(), 4u) << shape;
        for (const Ref<StoreItemCell>& card : cards) {
            const Rect shown = RectTransformUtility::ScreenRect(*card->GetComponent<RectTransform>());
            // Each side may stick out by up to half a pixel for rounding: with the panel's left
            // edge at 100, a card may start at 99.5.
            EXPECT_GE(shown.x, panel.x - 0.5f) << shape << ", " << card->ProductId();
            EXPECT_LE(shown.XMax(), panel.XMax() + 0.5f) << shape << ", " << card->ProductId();
            EXPECT_GE(shown.y, panel.y - 0.5f) << shape << ", " << card->ProductId();
            EXPECT_LE(shown.YMax(), panel.YMax() + 0.5f) << shape << ", " << card->ProductId();
        }
    }
    Screen::SetResolution(1280, 720);
}

} // namespace

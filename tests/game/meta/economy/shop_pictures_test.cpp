#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/popups/settings_controller.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/views/particles_view_factories.h"
#include "game/meta/hud/particles/resource_change_particle_view.h"
#include "game/meta/model/config_model.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/news/news_parsers.h"
#include "game/meta/semidurables/infinite_lives_popup.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"

#include "support/json.h"
#include "support/page_levels.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

using namespace Velder;
using Testing::JsonValue;
using namespace Tessaro::GUIControl;

namespace {

Ref<StoreItem> Offer(const std::string& id, const std::string& bundleName, ResourcePool rewards, int extra = 0) {
    const auto item = Make<StoreItem>();
    item->Id = id;
    item->StoreId = "zarn." + id;
    item->OfferName = StoreItem::kShopItem;
    item->BundleName = bundleName;
    item->ResourceImageName = "store_" + id;
    item->Rewards = Make<BundleItem>();
    *item->Rewards->ResourcePool = std::move(rewards);
    item->Rewards->ExtraSemidurableReward = extra;
    return item;
}

/// The popups of the shop on a real screen, as a player sees them. The UI root comes from the installer that the map's
/// tests register.
class ShopPicturesTest : public Testing::GuiTest {
protected:
    static Ref<ConfigModel> Config() {
        const auto config = Make<ConfigModel>();
        SemidurableItemCollectionTypeModel::Table kinds;
        const auto lives = Make<SemidurableItemTypeModel>();
        lives->IdSemidurableItem = 1;
        lives->SemidurableKey = "l";
        lives->CooldownSemidurable = 3600;
        kinds.Set(1, lives);
        config->SemidurableItemCollectionTypeModel = Make<SemidurableItemCollectionTypeModel>(std::move(kinds));
        return config;
    }

    /// The shop as its products come in: a bundle and three coin packs in their slots, priced as a Spanish device
    /// writes prices, the longest that the store gives.
    Ref<StorePopup> ShopWithCards(ResourcePool starterPack = {{"c", 800}, {"sd", 1}}) {
        const Ref<StorePopup> popup = Instantiate(Resources::Load<StorePopup>("Store/StorePopup"));
        stack->Push(popup->Entity(), true);
        RunFrames(30, 0.05f);
        const Ref<Transform> root = popup->GetTransform();
        const Ref<ConfigModel> config = Config();
        const auto place = [&](const char* prefab, const char* slot, const Ref<StoreItem>& item, const char* price) {
            const Ref<StoreItemCell> card =
                Instantiate(Resources::Load<StoreItemCell>(prefab), root->Find(slot), false);
            card->Init(*item, nullptr, config, nullptr, price);
        };
        place("Store/StoreItemBundleCell", "Frame/Content/Static/Big0",
              Offer("starter_pack", "Starter pack", std::move(starterPack), 1), "2,99\u00A0US$");
        place("Store/StoreItemCell", "Frame/Content/Static/Small0", Offer("coins_large", "", {{"c", 3500}}),
              "14,99\u00A0US$");
        place("Store/StoreItemCell", "Frame/Content/Static/Small1", Offer("coins_medium", "", {{"c", 1100}}),
              "4,99\u00A0US$");
        place("Store/StoreItemCell", "Frame/Content/Static/Small2", Offer("coins_small", "", {{"c", 300}}),
              "0,99\u00A0US$");
        root->Find("Frame/Content/Loading")->Entity()->SetActive(false);
        root->Find("Frame/Content/Static/More")->Entity()->SetActive(true);
        RunFrames(2, 0.05f);
        return popup;
    }
};

TEST_F(ShopPicturesTest, TheShopShowsABundleAndThreeCoinPacksInItsSlots) {
    const Ref<StorePopup> popup = ShopWithCards();
    EXPECT_TRUE(popup->GetTransform()->Find("Frame/Content/Static/Big0")->ChildCount() == 1);
    Shoot("store_popup");
}

// Upright the shop stands its bundle above the three coin packs in a narrower, taller frame, so that the cards and
// their prices stand near the size that they have across against the screen's shorter side: side by side in a frame as
// wide as across, they would shrink to a strip of some three fifths of that size across the middle of the screen. At
// every shape every card lies whole inside the frame and the screen, clear of the others.
TEST_F(ShopPicturesTest, UprightTheShopStandsItsBundleAboveTheCoinPacksNearTheirSizeAcross) {
    const Ref<StorePopup> popup = ShopWithCards();
    const Ref<Transform> root = popup->GetTransform();
    const char* const cards[] = {"Big0", "Small0", "Small1", "Small2"};
    const auto card = [&](const char* slot) {
        return Testing::DrawnUiArea(root->Find(std::string("Frame/Content/Static/") + slot)->Child(0)->Entity());
    };
    /// The price on a coin pack's button, in pixels against the screen's shorter side.
    const auto priceSize = [&](int width, int height) {
        const Ref<Transform> label = root->Find("Frame/Content/Static/Small0")->Child(0)->Find("Buy/Label");
        const Ref<RectTransform> rect = label.As<RectTransform>();
        const float pixelsPerUnit = RectTransformUtility::ScreenRect(*rect).height / rect->Size().y;
        return label->Entity()->GetComponent<Label>()->Layout().FontSize() * pixelsPerUnit /
               static_cast<float>(std::min(width, height));
    };
    const float acrossPrice = priceSize(1280, 720);
    /// The price's size against the one at 16:9, both against the screen's shorter side; at 4:3 the screen's width
    /// holds the frame back.
    struct Shape {
        int width;
        int height;
        bool stacked;
        float price;
    };
    for (const Shape shape :
         {Shape{720, 1280, true, 0.8f}, Shape{1080, 1920, true, 0.8f}, Shape{1024, 768, false, 0.75f},
          Shape{1280, 720, false, 1}, Shape{2560, 1080, false, 1}}) {
        Screen::SetResolution(shape.width, shape.height);
        RunFrames(2, 0.05f);
        const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const Rect frame = RectTransformUtility::ScreenRect(*root->Find("Frame").As<RectTransform>());
        for (const char* slot : cards) {
            const Rect area = card(slot);
            EXPECT_TRUE(area.x >= frame.x && area.y >= frame.y && area.XMax() <= frame.XMax() &&
                        area.YMax() <= frame.YMax())
                << slot << " inside the frame at " << name;
            EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.XMax() <= static_cast<float>(shape.width) &&
                        area.YMax() <= static_cast<float>(shape.height))
                << slot << " on the screen at " << name;
            for (const char* other : cards) {
                EXPECT_TRUE(slot == other || !area.Overlaps(card(other))) << slot << " and " << other << " at " << name;
            }
        }
        EXPECT_EQ(card("Big0").y >= card("Small0").YMax(), shape.stacked) << "the bundle above the packs at " << name;
        EXPECT_GE(priceSize(shape.width, shape.height), 0.99f * shape.price * acrossPrice) << name;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2, 0.05f);
}

// Upright the list of every offer keeps its cards near their size across, a little smaller so that its three columns
// fit the narrower frame; its view still covers the frame's content at every shape.
TEST_F(ShopPicturesTest, UprightTheListOfEveryOfferKeepsItsCardsNearTheirSizeAcross) {
    const Ref<StorePopup> popup = ShopWithCards();
    const Ref<Transform> root = popup->GetTransform();
    root->Find("Frame/Content/Static")->Entity()->SetActive(false);
    root->Find("Frame/Content/Dynamic")->Entity()->SetActive(true);
    const Ref<StoreItemCell> card = Instantiate(Resources::Load<StoreItemCell>("Store/StoreItemBundleCell"),
                                                root->Find("Frame/Content/Dynamic/List/Viewport"), false);
    card->Init(*Offer("starter_pack", "Starter pack", {{"c", 800}}), nullptr, Config(), nullptr, "4.99$");
    RunFrames(2, 0.05f);
    const auto onScreen = [&](const char* path) {
        return RectTransformUtility::ScreenRect(*root->Find(path).As<RectTransform>());
    };
    const auto cardShare = [&] {
        return Testing::DrawnUiArea(card->Entity()).height /
               static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    };
    const float across = cardShare();
    /// The card's height against the screen's shorter side, against the one at 16:9; at 4:3 the screen's width holds
    /// the frame back, and upright the list's columns.
    for (const auto& [width, height, share] : std::vector<std::tuple<int, int, float>>{
             {720, 1280, 0.8f}, {1080, 1920, 0.8f}, {1024, 768, 0.75f}, {2560, 1080, 1}}) {
        Screen::SetResolution(width, height);
        RunFrames(2, 0.05f);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        const Rect view = onScreen("Frame/Content/Dynamic");
        const Rect content = onScreen("Frame/Content");
        EXPECT_NEAR(view.x, content.x, 1) << name;
        EXPECT_NEAR(view.y, content.y, 1) << name;
        EXPECT_NEAR(view.XMax(), content.XMax(), 1) << name;
        EXPECT_NEAR(view.YMax(), content.YMax(), 1) << name;
        EXPECT_GE(cardShare(), 0.99f * share * across) << name;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2, 0.05f);
}

TEST_F(ShopPicturesTest, TheLivesPopupsAndTheStarsPopupAsTheyOpen) {
    const Ref<NotEnoughLivesPopup> lives =
        Instantiate(Resources::Load<NotEnoughLivesPopup>("NotEnoughPopups/NotEnoughLives"));
    stack->Push(lives->Entity(), true);
    RunFrames(30, 0.05f);
    lives->GetTransform()
        ->Find("Frame/Content/OutOfLives")
        ->Entity()
        ->GetComponent<NotEnoughLivesOutOfLivesGroup>()
        ->ShowOutOfLivesLayout();
    Shoot("not_enough_lives_popup");
    lives->ShowTooltip();
    Shoot("not_enough_lives_tooltip");
    lives->HideTooltip();
    lives->GetTransform()
        ->Find("Frame/Content/HasLives")
        ->Entity()
        ->GetComponent<NotEnoughLivesHasLivesGroup>()
        ->ShowHasLivesGroupLayout();
    lives->GetTransform()->Find("Frame/Content/OutOfLives")->Entity()->SetActive(false);
    Shoot("not_enough_lives_has_lives");
    stack->PopImmediate();

    for (const char* name : {"NotEnoughPopups/NotEnoughStars", "Semidurables/InfiniteLivesPopup"}) {
        const Ref<UIViewController> popup = Instantiate(Resources::Load<UIViewController>(name));
        stack->Push(popup->Entity(), true);
        RunFrames(30, 0.05f);
        EXPECT_EQ(stack->Top()->Controller, popup);
        Shoot(std::string(name).substr(std::string(name).find('/') + 1));
        stack->PopImmediate();
    }
}

TEST_F(ShopPicturesTest, TheInboxListsItsMessagesWithTheNewOnesMarked) {
    const auto news = Make<NewsModel>();
    NewsModelParser(news).Parse(JsonValue(R"([
        {"message_id": "gift", "payload": {"message_type": "Rewards", "rewards": {"c": 100}, "icon": "Icons/gift",
                                           "subject_key": "LID_STORE_STARTER_PACK", "body_key": "LID_HINT_LIVES"}},
        {"message_id": "site", "payload": {"message_type": "Link", "uri": "https://zarn.example", "icon": "Icons/book",
                                           "subject_key": "LID_NEWS_TITLE", "body_key": "LID_STORE_LOADING",
                                           "button_key": "LID_STORE_MORE_OFFERS"}},
        {"message_id": "old", "tags": ["read"], "payload": {"message_type": "Update", "icon": "Icons/news",
                                           "subject_key": "LID_NEWS_TITLE", "button_key": "LID_NOT_ENOUGH_STARS_PLAY"}}
    ])"));
    const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
    popup->GetComponentInChildren<ScrollViewNews>()->BuildList(Make<NewsManager>(news, nullptr), nullptr);
    stack->Push(popup->Entity(), true);
    RunFrames(30, 0.05f);
    EXPECT_EQ(stack->Top()->Controller.Get(), popup.Get());
    Shoot("news_popup");
}

// Upright the inbox is taller, so that a full inbox shows five messages at once, not two and a part, on phones and
// tablets alike; across its frame keeps its shape.
TEST_F(ShopPicturesTest, UprightTheInboxIsTallerAndShowsFiveMessages) {
    const auto news = Make<NewsModel>();
    std::string messages;
    for (int message = 0; message < 8; ++message) {
        messages += std::string(message == 0 ? "" : ",") + R"({"message_id": "m)" + std::to_string(message) +
                    R"(", "payload": {"message_type": "Update", "icon": "Icons/news", "subject_key": "LID_NEWS_TITLE",
                                      "button_key": "LID_NOT_ENOUGH_STARS_PLAY"}})";
    }
    NewsModelParser(news).Parse(JsonValue("[" + messages + "]"));
    const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
    const Ref<ScrollViewNews> list = popup->GetComponentInChildren<ScrollViewNews>();
    list->BuildList(Make<NewsManager>(news, nullptr), nullptr);
    stack->Push(popup->Entity(), true);
    RunFrames(30, 0.05f);
    const auto onScreen = [&](const std::string& path) {
        return RectTransformUtility::ScreenRect(*popup->GetTransform()->Find(path).As<RectTransform>());
    };
    const auto wholeRows = [&] {
        const Rect window = onScreen("Frame/Content/List");
        int rows = 0;
        for (int index = 0; index < 8; ++index) {
            if (const auto holder = list->GetItemViewsHolderIfVisible(index)) {
                const Rect row = RectTransformUtility::ScreenRect(*holder->root);
                rows += row.y >= window.y - 0.5f && row.YMax() <= window.YMax() + 0.5f ? 1 : 0;
            }
        }
        return rows;
    };
    EXPECT_EQ(wholeRows(), 2);
    for (const auto& [width, height] : {std::pair{720, 1280}, {1080, 1920}, {540, 960}, {800, 1280}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        RunFrames(2, 0.05f);
        const Rect frame = onScreen("Frame");
        EXPECT_GE(frame.y, 0) << width;
        EXPECT_LE(onScreen("Frame/Ribbon").YMax(), height) << width;
        EXPECT_GE(wholeRows(), 5) << width;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2, 0.05f);
    EXPECT_NEAR(onScreen("Frame").height, 620, 1);
    EXPECT_EQ(wholeRows(), 2);
    Shoot("news_popup_full", {{1280, 720}, {720, 1280}});
}

TEST_F(ShopPicturesTest, TheSettingsFillTheirLabelsEachTimeTheyAppear) {
    const Ref<SettingsController> settings =
        Instantiate(Resources::Load<SettingsController>("GUI_Settings"), stack->GetTransform());
    stack->Push(settings, true);
    RunFrames(30, 0.05f);
    const Ref<Transform> root = settings->GetTransform();
    const auto text = [&](const char* path) { return root->Find(path)->Entity()->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Frame/Content/Music/Label"), "Music");
    EXPECT_EQ(text("Frame/Content/Help/Label"), "Help");
    EXPECT_NE(text("Frame/Content/Info").find("Player"), std::string::npos);
    EXPECT_TRUE(root->Find("Frame/Content/Music/Switch/On")->Entity()->GetComponent<Image>()->IsEnabled());
    EXPECT_FALSE(root->Find("Frame/Content/Music/Switch/Off")->Entity()->GetComponent<Image>()->IsEnabled());
    Shoot("settings_popup");

    settings->OnExitClicked();
    RunFrames(30, 0.05f);
    // Hidden at the top of the stack, it is gone: the HUD's button makes a new one the next time.
    EXPECT_FALSE(settings);
}

// The texts that the settings and the shop fill in as they open, the version and player line and the starter pack's
// counts of boosters among them, read as large as the other windows' texts, 15 pixels of a screen 720 pixels across its
// shorter side, on a small 540x960 phone too, not at some 9 pixels.
TEST_F(ShopPicturesTest, TheTextsThatTheSettingsAndTheShopFillInReadAsLargeAsTheOtherWindowsTexts) {
    const Ref<SettingsController> settings =
        Instantiate(Resources::Load<SettingsController>("GUI_Settings"), stack->GetTransform());
    stack->Push(settings, true);
    RunFrames(30, 0.05f);
    const auto expectLargeEnoughTexts = [&](const Ref<VelderEntity>& window, const char* what) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {540, 960}}) {
            Screen::SetResolution(width, height);
            RunFrames(2, 0.05f);
            const float smallest = static_cast<float>(std::min(width, height)) / 32;
            EXPECT_EQ(Testing::TextsSmallerThan(window, smallest), std::vector<std::string>{})
                << what << " at " << width << "x" << height;
        }
    };
    expectLargeEnoughTexts(settings->Entity(), "the settings");
    settings->OnExitClicked();
    RunFrames(30, 0.05f);
    Screen::SetResolution(1280, 720);
    RunFrames(1);
    const Ref<StorePopup> shop = ShopWithCards({{"c", 800}, {"sd", 1}, {"h", 2}, {"d", 1}, {"b", 1}, {"a", 1}});
    expectLargeEnoughTexts(shop->Entity(), "the shop");
    Screen::SetResolution(1280, 720);
}

// An icon drawn at its full size from the icons' page would bring the whole page to the device from its finest level,
// 11.8 MB where its first smaller level holds 2.8 MB, so the icons that these popups show at their full size (the
// lives' hearts, a message's gift, the sound and music glyphs) keep files of their own.
TEST_F(ShopPicturesTest, TheLivesTheStarsTheInboxAndTheSettingsLeaveTheIconsPageAtItsSmallerLevel) {
    OffscreenContext::Ensure();
    const Ref<Texture> page = Resources::Load<Sprite>("Icons/coins")->GetTexture();
    const auto expectTheSmallerLevel = [&](const std::string& screen) {
        Testing::DrawPagesAfresh();
        // Held at all, the page is held from its first smaller level.
        EXPECT_TRUE(page->LevelsOnDevice() == 0 || page->FirstLevelOnDevice() == 1) << screen;
        stack->PopImmediate();
        RunFrames(2, 0.05f);
    };
    for (const char* name :
         {"NotEnoughPopups/NotEnoughLives", "NotEnoughPopups/NotEnoughStars", "Semidurables/InfiniteLivesPopup"}) {
        stack->Push(Instantiate(Resources::Load<UIViewController>(name))->Entity(), true);
        RunFrames(30, 0.05f);
        expectTheSmallerLevel(name);
    }

    const auto news = Make<NewsModel>();
    NewsModelParser(news).Parse(JsonValue(R"([{"message_id": "gift", "payload": {"message_type": "Rewards",
        "rewards": {"c": 100}, "icon": "Icons/gift", "subject_key": "LID_NEWS_TITLE", "body_key": "LID_HINT_LIVES"}}])"));
    const Ref<NewsPopup> inbox = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
    inbox->GetComponentInChildren<ScrollViewNews>()->BuildList(Make<NewsManager>(news, nullptr), nullptr);
    stack->Push(inbox->Entity(), true);
    RunFrames(30, 0.05f);
    expectTheSmallerLevel("the inbox");

    stack->Push(Instantiate(Resources::Load<SettingsController>("GUI_Settings"), stack->GetTransform()), true);
    RunFrames(30, 0.05f);
    expectTheSmallerLevel("the settings");
}

TEST_F(ShopPicturesTest, ACostPaidAtTheMiddleOfTheScreenFloatsUpFromTheMiddle) {
    const Ref<StorePopup> popup = Instantiate(Resources::Load<StorePopup>("Store/StorePopup"));
    stack->Push(popup->Entity(), true);
    RunFrames(30, 0.05f);
    const Ref<RectTransform> shade = popup->GetTransform()->Find("Shade")->Entity()->GetComponent<RectTransform>();
    const UIScreenSpot spot = ScreenSpotOf(UIViewController::DefaultLayersController.Get(), shade);
    EXPECT_NEAR(spot.position.x, 640, 1);
    EXPECT_NEAR(spot.position.y, 360, 1);
    EXPECT_NEAR(spot.size, 640, 1);

    UICostParticlesViewFactory factory(UIViewController::DefaultLayersController);
    const UICostParticlesModel model{Make<ResourcesCost>(Make<ResourcePool>(ResourcePool{{"c", 30}})), shade, nullptr};
    const Ref<VelderEntity> label = Instantiate(factory.GetDefaultPrefab(model));
    factory.Setup(model, label);
    const Vector3 offset = label->GetComponent<ResourceChangeParticleView>()->ContainerBaseOffset;
    EXPECT_NEAR(offset.x, 0, 1);
    EXPECT_NEAR(offset.y, 0, 1);
}

} // namespace

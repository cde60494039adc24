#include "game/meta/economy/popups/news_popup.h"

#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/news/news_parsers.h"
#include "host/desktop/url_opener.h"
#include "support/engine_test.h"
#include "support/screen_extent.h"

#include "support/json.h"

#include "../../languages.h"
#include "../hub/hub_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Velder;
using Testing::JsonValue;

namespace {

class NewsPopupTest : public Testing::PlayerManagerTest {
protected:
    NewsPopupTest() {
        NewsModelParser(news).Parse(JsonValue(R"([
            {"message_id": "gift", "tags": [],
             "payload": {"message_type": "Rewards", "rewards": {"c": 100}, "subject_key": "LID_GIFT",
                         "button_key": "LID_CLAIM", "body_key": "LID_GIFT_BODY", "icon": "../secret"}},
            {"message_id": "site", "tags": [], "payload": {"message_type": "Link", "uri": "https://zarn.example/news",
                                                            "button_key": "LID_OPEN", "icon": "Ui/panel_cream"}},
            {"message_id": "bad", "tags": ["read"], "payload": {"message_type": "Link", "uri": "file:///etc/passwd"}},
            {"message_id": "update", "tags": ["read"], "payload": {"message_type": "Update", "button_key": "LID_UPDATE"}}
        ])"));
        Host::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
    }
    ~NewsPopupTest() override { Host::SetUrlHandler({}); }

    /// The list of a new popup, built and laid out.
    Ref<ScrollViewNews> Open(const Ref<PlayerManager>& player = nullptr) {
        const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
        const Ref<ScrollViewNews> list = popup->GetComponentInChildren<ScrollViewNews>();
        list->BuildList(manager, player);
        RunFrames(2);
        return list;
    }

    /// The list of a new popup that holds a lone gift.
    static Ref<ScrollViewNews> OpenWithALoneMessage() {
        const Ref<NewsModel> lone = Make<NewsModel>();
        NewsModelParser(lone).Parse(JsonValue(R"([{"message_id": "gift", "tags": [],
            "payload": {"message_type": "Rewards", "rewards": {"c": 100}, "subject_key": "LID_GIFT",
                        "button_key": "LID_CLAIM", "body_key": "LID_GIFT_BODY"}}])"));
        const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
        const Ref<ScrollViewNews> list = popup->GetComponentInChildren<ScrollViewNews>();
        list->BuildList(Make<NewsManager>(lone, nullptr), nullptr);
        return list;
    }

    /// The list of a new popup that holds three gifts.
    static Ref<ScrollViewNews> OpenWithThreeMessages() {
        const Ref<NewsModel> three = Make<NewsModel>();
        NewsModelParser(three).Parse(JsonValue(R"([
            {"message_id": "one", "tags": [], "payload": {"message_type": "Rewards", "rewards": {"c": 100}}},
            {"message_id": "two", "tags": [], "payload": {"message_type": "Rewards", "rewards": {"c": 100}}},
            {"message_id": "three", "tags": [], "payload": {"message_type": "Rewards", "rewards": {"c": 100}}}])"));
        const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
        const Ref<ScrollViewNews> list = popup->GetComponentInChildren<ScrollViewNews>();
        list->BuildList(Make<NewsManager>(three, nullptr), nullptr);
        return list;
    }

    /// How much of a row's height shows in its list.
    static float Shown(const Ref<ScrollViewNews>& list, int index) {
        const Ref<VelderEntity> row = Row(list, index);
        if (!row) {
            return 0.f;
        }
        const auto onScreen = [](const Ref<VelderEntity>& entity) {
            return RectTransformUtility::ScreenRect(*entity->GetComponent<RectTransform>());
        };
        return onScreen(row).Intersection(onScreen(list->Entity())).height / onScreen(row).height;
    }

    static Ref<VelderEntity> Row(const Ref<ScrollViewNews>& list, int index) {
        const auto holder = list->GetItemViewsHolderIfVisible(index);
        return holder ? Ref<VelderEntity>(holder->root->Entity()) : nullptr;
    }
    static bool BadgeShown(const Ref<ScrollViewNews>& list, int index) {
        return list->GetItemViewsHolderIfVisible(index)->badge->Entity()->IsActiveSelf();
    }

    const Ref<NewsModel> news = Make<NewsModel>();
    const Ref<NewsManager> manager = Make<NewsManager>(news, nullptr);
    std::vector<std::string> opened;
};

TEST_F(NewsPopupTest, OpeningTheInboxMarksEveryMessageReadButShowsTheNewOnesOnce) {
    const Ref<ScrollViewNews> list = Open();
    ASSERT_TRUE(Row(list, 2));
    EXPECT_TRUE(BadgeShown(list, 0));
    EXPECT_TRUE(BadgeShown(list, 1));
    EXPECT_FALSE(BadgeShown(list, 2));
    EXPECT_EQ(manager->GetUnreadNewsCount(), 0);
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(0)->icon->GetSprite());
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(0)->icon->IsEnabled());
    EXPECT_TRUE(list->GetItemViewsHolderIfVisible(1)->icon->GetSprite());
    EXPECT_TRUE(list->GetItemViewsHolderIfVisible(1)->icon->IsActiveAndEnabled());
    EXPECT_TRUE(list->GetItemViewsHolderIfVisible(0)->rewardContainer->IsActiveSelf());
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(1)->rewardContainer->IsActiveSelf());

    const Ref<ScrollViewNews> again = Open();
    EXPECT_FALSE(BadgeShown(again, 0));
    EXPECT_FALSE(BadgeShown(again, 1));
}

TEST_F(NewsPopupTest, AnEmptyInboxSaysSoAndAFullOneDoesNot) {
    const auto emptyLabel = [](const Ref<ScrollViewNews>& list) {
        const Ref<Transform> label = list->GetTransform()->Parent()->Find("Empty");
        return label ? label->Entity()->IsActiveSelf() : false;
    };
    EXPECT_FALSE(emptyLabel(Open()));

    for (const char* id : {"gift", "site", "bad", "update"}) {
        manager->RemoveMessageSync(id);
    }
    const Ref<ScrollViewNews> list = Open();
    EXPECT_FALSE(Row(list, 0));
    EXPECT_TRUE(emptyLabel(list));
}

TEST_F(NewsPopupTest, ALinkOpensOnlyAsAWebAddressAndLeavesTheInboxOpen) {
    const Ref<ScrollViewNews> list = Open();
    int rewards = 0;
    Object owner;
    list->OnGiveReward.Add(&owner, [&] { ++rewards; });
    list->OnNewsButtonClicked(1, "https://zarn.example/news");
    EXPECT_FALSE(BadgeShown(list, 1));
    list->OnNewsButtonClicked(2, "file:///etc/passwd");
    list->OnNewsButtonClicked(3, "");
    EXPECT_THAT(opened, testing::ElementsAre("https://zarn.example/news"));
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(news->GetItemModelById("update"));
}

TEST_F(NewsPopupTest, ClaimingARewardRemovesItsMessageAndClosesTheInbox) {
    const Ref<ScrollViewNews> list = Open();
    int rewards = 0;
    Object owner;
    list->OnGiveReward.Add(&owner, [&] { ++rewards; });
    list->OnNewsButtonClicked(0, "");
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(news->GetItemModelById("gift"));
}

// The inbox can list a gift that the player holds already: its removal never reached the server, or a new server
// offers it again. Collecting it then pays nothing, yet the message goes and the popup closes as for any other gift.
TEST_F(NewsPopupTest, CollectingAGiftAlreadyHeldClosesTheInboxAndPaysNothingTwice) {
    const Ref<PlayerManager> player = Hub(R"({"resources": {"c": 10}})");
    const auto collect = [&] {
        const Ref<ScrollViewNews> list = Open(player);
        int closed = 0;
        Object owner;
        list->OnGiveReward.Add(&owner, [&] { ++closed; });
        list->OnNewsButtonClicked(0, "");
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(news->GetItemModelById("gift"));
    };
    collect();
    EXPECT_EQ(player->PlayerModel->Resources->Get("c"), 110);

    NewsModelParser(news).Parse(JsonValue(R"([{"message_id": "gift", "tags": [],
        "payload": {"message_type": "Rewards", "rewards": {"c": 100}, "subject_key": "LID_GIFT"}}])"));
    ASSERT_TRUE(news->GetItemModelById("gift"));
    collect();
    EXPECT_EQ(player->PlayerModel->Resources->Get("c"), 110);
    EXPECT_EQ(player->PlayerModel->GrantedOrders.size(), 1U);
}

TEST_F(NewsPopupTest, ARewardsButtonSaysCollectAndItsRowTheAmountWhileOtherButtonsKeepTheirOwnText) {
    const Ref<ScrollViewNews> list = Open();
    const auto row = [&](int index) { return list->GetItemViewsHolderIfVisible(index); };
    EXPECT_EQ(row(0)->buttonText->Text(), "Collect");
    EXPECT_EQ(row(0)->rewardTitle->Text(), "Reward: <sprite=0>100");
    EXPECT_EQ(row(1)->buttonText->Text(), list->Params().Data[1].localizedButtonText);
    EXPECT_NE(row(1)->buttonText->Text(), "Collect");
    EXPECT_FALSE(row(1)->buttonText->Text().empty());

    // An update only loses its badge.
    list->Params().Data[3].isNew = true;
    list->OnNewsButtonClicked(3, "");
    EXPECT_FALSE(list->Params().Data[3].isNew);
    EXPECT_TRUE(news->GetItemModelById("update"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(NewsPopupTest, OnlyHttpAndHttpsLinksWithAHostCanBeOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://zarn.example/a?b=c", true}, {"HTTP://zarn.example", true},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
        {"https:///nohost", false},           {"--help", false},
        {"https://zarn.example/a b", false},  {"", false},
    };
    for (const auto& [url, openable] : cases) {
        EXPECT_EQ(ScrollViewNews::IsOpenableUrl(url), openable) << url;
    }
}

// Upright, phones and tablets alike, the inbox is taller than across and shows every message of a short inbox at once,
// but on a phone it is the screen's width that sets its size, not a window reaching down the screen: its texts read at
// least 16 units of a 720-line screen tall, where a window reaching down the screen would shrink them to 15.7 on a
// phone and to 12 on a tablet. Across, wide tablets included, it keeps its shape.
TEST_F(NewsPopupTest, UprightTheInboxTakesTheScreensWidthAndItsTextsReadAsLargeAsItsSidesAllow) {
    const Ref<ScrollViewNews> list = Open();
    const Ref<VelderEntity> popup = list->GetComponentInParent<NewsPopup>()->Entity();
    const auto frame = [&] {
        return RectTransformUtility::ScreenRect(*popup->GetTransform()->Find("Frame").As<RectTransform>());
    };
    for (const auto [width, height, tallest] :
         {std::tuple{720, 1280, 0.8f}, {540, 960, 0.8f}, {1080, 1920, 0.8f}, {800, 1280, 0.85f}, {1536, 2048, 0.95f}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Rect shown = frame();
        EXPECT_LE(shown.height, tallest * static_cast<float>(height)) << shape;
        EXPECT_GE(shown.width, 0.85f * static_cast<float>(width)) << shape;
        EXPECT_TRUE(Row(list, 3)) << shape;
        EXPECT_EQ(Testing::TextsSmallerThan(popup, 16.f * static_cast<float>(width) / 720), std::vector<std::string>{})
            << shape;
    }
    for (const auto [width, height] : {std::pair{1280, 720}, {2048, 1536}, {1280, 800}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        EXPECT_NEAR(frame().width / frame().height, 760.f / 620, 0.01f) << width << "x" << height;
    }
}

// Upright the inbox reaches down the screen for five messages at once; with four it stands only as tall as they need,
// its last message at the foot of its list rather than over an empty band, and a lone message stands in a window only
// as tall as it needs, as on a square screen, on phones and tablets alike, where it stood at the top of a window as
// tall as a wide screen gives the inbox. The empty inbox's word keeps its room.
TEST_F(NewsPopupTest, UprightTheInboxStandsOnlyAsTallAsItsMessagesNeed) {
    const std::pair<Ref<ScrollViewNews>, int> lists[] = {{Open(), 3}, {OpenWithALoneMessage(), 0}};
    const Ref<ScrollViewNews> empty = Open();
    empty->BuildList(Make<NewsManager>(Make<NewsModel>(), nullptr), nullptr);
    const auto onScreen = [](const Ref<Velder::VelderEntity>& entity) {
        return RectTransformUtility::ScreenRect(*entity->GetComponent<RectTransform>());
    };
    for (const auto [width, height] : {std::pair{720, 1280}, {1080, 2340}, {1536, 2048}, {1600, 2560}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (const auto& [list, last] : lists) {
            const std::string shape =
                std::to_string(width) + "x" + std::to_string(height) + " with " + std::to_string(last + 1);
            ASSERT_TRUE(Row(list, last)) << shape;
            const float unit =
                onScreen(Row(list, last)).width / Row(list, last)->GetComponent<RectTransform>()->Size().x;
            const float below = onScreen(Row(list, last)).y - onScreen(list->Entity()).y;
            EXPECT_GE(below, 0) << shape;
            EXPECT_LE(below, 16 * unit) << shape << ": the padding and the view's inset, and no more";
        }
        const Ref<VelderEntity> word =
            empty->GetComponentInParent<NewsPopup>()->Entity()->GetTransform()->Find("Frame/Content/Empty")->Entity();
        ASSERT_TRUE(word->IsActiveSelf()) << width << "x" << height;
        EXPECT_TRUE(onScreen(empty->Entity()).Contains(onScreen(word).Center())) << width << "x" << height;
        EXPECT_GE(onScreen(empty->Entity()).height, onScreen(word).height) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
}

// On a square screen, which has the room, three messages stand whole in a window as tall as they need, where the
// window that a wide screen gives them cut the third at its foot and a fourth message showed nothing of itself below
// it; with four the window stands a little taller, and the fourth shows the top of its row under the third, that the
// list goes on. At 16:9 and 4:3 the window keeps its shape.
TEST_F(NewsPopupTest, OnASquareScreenThreeMessagesStandWholeAndAFourthShowsThatTheListGoesOn) {
    const Ref<ScrollViewNews> list = OpenWithThreeMessages();
    const Ref<NewsPopup> popup = list->GetComponentInParent<NewsPopup>();
    const Ref<ScrollViewNews> four = Open();
    for (const auto [width, height] : {std::pair{900, 900}, {1000, 1000}, {1000, 1001}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (int index = 0; index < 3; ++index) {
            EXPECT_NEAR(Shown(list, index), 1, 1e-3f) << "row " << index << " of three at " << shape;
            EXPECT_NEAR(Shown(four, index), 1, 1e-3f) << "row " << index << " of four at " << shape;
        }
        EXPECT_GT(Shown(four, 3), 0.2f) << "the fourth at " << shape;
        EXPECT_LT(Shown(four, 3), 0.8f) << "the fourth at " << shape;
    }
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        EXPECT_EQ(popup->GetTransform()->Find("Frame").As<RectTransform>()->SizeDelta().y, 620)
            << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
}

// At 5:4 and 6:5 the screen's height holds the window a little short of three messages at its scale: the list comes
// up nearer the ribbon, and the three stand whole, where the third was cut at its foot. Four messages, which no shape
// shows whole, keep the list where it stands, the fourth cut to show that the list goes on, and 16:9, 4:3 and square
// screens keep it there with three as well.
TEST_F(NewsPopupTest, AtFiveByFourAndSixByFiveThreeMessagesStandWhole) {
    const Ref<ScrollViewNews> list = OpenWithThreeMessages();
    const Ref<ScrollViewNews> four = Open();
    // How far under the window's top the list's panel stands.
    const auto top = [](const Ref<ScrollViewNews>& inbox) {
        return -inbox->GetComponentInParent<NewsPopup>()
                    ->GetTransform()
                    ->Find("Frame/Content")
                    .As<RectTransform>()
                    ->OffsetMax()
                    .y;
    };
    const float usual = top(list);
    for (const auto [width, height] : {std::pair{1280, 1024}, {1200, 1000}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Screen::SetResolution(width, height);
        RunFrames(3);
        for (int index = 0; index < 3; ++index) {
            EXPECT_NEAR(Shown(list, index), 1, 1e-3f) << "row " << index << " of three at " << shape;
        }
        EXPECT_LT(top(list), usual) << shape;
        EXPECT_GE(top(list), usual - 32) << shape;
        EXPECT_EQ(top(four), usual) << "four at " << shape;
        EXPECT_LT(Shown(four, 3), 0.8f) << "the fourth at " << shape;
    }
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {900, 900}, {1280, 1024}, {1280, 720}}) {
        Screen::SetResolution(width, height);
        RunFrames(3);
        if (width * 4 != height * 5) {
            EXPECT_EQ(top(list), usual) << width << "x" << height;
        }
        EXPECT_EQ(top(four), usual) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
}

// A lone message stands in a window only as tall as it needs on every shape across, 16:9, 21:9, 4:3 and 5:4 as on a
// square screen and a pixel either side of it, rather than at the top of the window that a wide screen gives the
// inbox, over an empty band two thirds of its height; four messages, which fill it, keep the window's shape from 4:3
// on. Whatever
// the order of the screens, the lone message's window stands at the scale of the four messages' window, so that its
// texts read as large.
TEST_F(NewsPopupTest, ALoneMessageStandsInAWindowOnlyAsTallAsItNeedsOnEveryShapeAcross) {
    const Ref<ScrollViewNews> list = OpenWithALoneMessage();
    const Ref<ScrollViewNews> four = Open();
    const auto frameOf = [](const Ref<ScrollViewNews>& inbox) {
        return inbox->GetComponentInParent<NewsPopup>()->GetTransform()->Find("Frame").As<RectTransform>();
    };
    const auto scaleOf = [](const Ref<ScrollViewNews>& inbox) {
        return inbox->GetComponentInParent<Velder::Canvas>()->ScaleFactor();
    };
    const auto onScreen = [](const Ref<Velder::VelderEntity>& entity) {
        return RectTransformUtility::ScreenRect(*entity->GetComponent<RectTransform>());
    };
    const auto at = [&](int width, int height) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        return std::pair{frameOf(list)->SizeDelta().y, RectTransformUtility::ScreenRect(*frameOf(list))};
    };
    const auto [square, squareArea] = at(1000, 1000);
    EXPECT_LT(square, 620 / 2);
    for (const auto [width, height] : {std::pair{1280, 720},
                                       {2560, 1080},
                                       {1024, 768},
                                       {1280, 1024},
                                       {1150, 1000},
                                       {999, 1000},
                                       {1001, 1000},
                                       {1000, 1001}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_EQ(at(width, height).first, square) << shape;
        ASSERT_TRUE(Row(list, 0)) << shape;
        const float unit = onScreen(list->Entity()).width / list->GetComponent<RectTransform>()->Size().x;
        const float below = onScreen(Row(list, 0)).y - onScreen(list->Entity()).y;
        EXPECT_GE(below, 0) << shape;
        EXPECT_LE(below, 16 * unit) << shape << ": the padding and the view's inset, and no more";
        if (width * 3 >= height * 4) {
            EXPECT_EQ(frameOf(four)->SizeDelta().y, 620) << "four at " << shape;
        }
    }
    for (const auto [width, height] : {std::pair{999, 1000}, {1001, 1000}, {1000, 1001}}) {
        const Rect area = at(width, height).second;
        EXPECT_NEAR(area.width / squareArea.width, 1, 0.01f) << width << "x" << height;
        EXPECT_NEAR(area.height / squareArea.height, 1, 0.01f) << width << "x" << height;
    }
    for (const auto [width, height] : {std::pair{1000, 1000},
                                       {1200, 1000},
                                       {2560, 1080},
                                       {1000, 1000},
                                       {1150, 1000},
                                       {1280, 720},
                                       {1000, 1000},
                                       {720, 1280},
                                       {1000, 1000},
                                       {1536, 2048},
                                       {1024, 768}}) {
        at(width, height);
        EXPECT_NEAR(scaleOf(list) / scaleOf(four), 1, 0.001f) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
}

// A screen turned while the inbox is open has its window fitted to the new shape in the frame it turns: turned across
// from upright, the window does not stand for a frame as short as upright, nor the other way round.
TEST_F(NewsPopupTest, TurnedTheInboxTakesTheNewShapeInTheFrameItTurns) {
    const Ref<ScrollViewNews> list = Open();
    const Ref<RectTransform> frame =
        list->GetComponentInParent<NewsPopup>()->GetTransform()->Find("Frame").As<RectTransform>();
    ASSERT_TRUE(frame);
    for (const auto [from, to] : {std::pair{std::pair{720, 1280}, std::pair{1280, 720}},
                                  {std::pair{1280, 720}, std::pair{720, 1280}},
                                  {std::pair{1536, 2048}, std::pair{2048, 1536}}}) {
        const std::string turn = std::to_string(from.first) + "x" + std::to_string(from.second) + " to " +
                                 std::to_string(to.first) + "x" + std::to_string(to.second);
        Screen::SetResolution(from.first, from.second);
        RunFrames(3);
        Screen::SetResolution(to.first, to.second);
        RunFrames(1);
        const Rect first = RectTransformUtility::ScreenRect(*frame);
        RunFrames(3);
        const Rect settled = RectTransformUtility::ScreenRect(*frame);
        EXPECT_NEAR(first.height, settled.height, 1) << turn;
        EXPECT_NEAR(first.width, settled.width, 1) << turn;
    }
    Screen::SetResolution(1280, 720);
}

} // namespace

namespace {

/// Where a label's first or last letter stands on the screen, across, in pixels.
float LetterEdgeOnScreen(const Ref<Label>& label, bool first) {
    const Ref<RectTransform> rect = label->GetComponent<RectTransform>();
    const Rect area = RectTransformUtility::ScreenRect(*rect);
    const TextLayout layout = label->Layout();
    const float caret = layout.Caret(first ? 0 : layout.CharacterCount()).x;
    return area.x + (caret - rect->GetRect().x) * area.width / rect->Size().x;
}

} // namespace

// A gift's title and its reward share the row's top line: the title ends well before "Premio:" begins, in every
// language and shape, so that the two never read as one line. In Spanish, "¡Zarn te da la bienvenida!" had ended 19
// units short of it, hardly more than two spaces.
TEST_F(NewsPopupTest, AGiftsTitleEndsWellClearOfItsRewardInEveryLanguageAndShape) {
    const Ref<NewsModel> welcome = Make<NewsModel>();
    NewsModelParser(welcome).Parse(JsonValue(R"([{"message_id": "welcome", "tags": [],
        "payload": {"message_type": "Rewards", "rewards": {"c": 200}, "subject_key": "LID_WELCOME_GIFT_HEADER",
                    "button_key": "LID_WELCOME_GIFT_BUTTON", "body_key": "LID_WELCOME_GIFT_BODY"}}])"));
    for (const auto [width, height] :
         {std::pair{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        Testing::InEachLanguage([&](const std::string& language) {
            const Ref<NewsPopup> popup = Instantiate(Resources::Load<NewsPopup>("News/NewsPopup"));
            const Ref<ScrollViewNews> list = popup->GetComponentInChildren<ScrollViewNews>();
            list->BuildList(Make<NewsManager>(welcome, nullptr), nullptr);
            RunFrames(2);
            const auto holder = list->GetItemViewsHolderIfVisible(0);
            ASSERT_TRUE(holder);
            const Ref<Label> title = holder->title->GetComponent<Label>();
            const Ref<Label> reward = holder->rewardTitle->GetComponent<Label>();
            const std::string seen =
                std::to_string(width) + "x" + std::to_string(height) + ", " + language + ", \"" + title->Text() + "\"";
            const Ref<RectTransform> box = title->GetComponent<RectTransform>();
            const float pixelsPerUnit = RectTransformUtility::ScreenRect(*box).width / box->Size().x;
            const float gap = (LetterEdgeOnScreen(reward, true) - LetterEdgeOnScreen(title, false)) / pixelsPerUnit;
            EXPECT_GE(gap, 30) << seen;
            EXPECT_GE(title->Layout().FontSize(), 24) << seen;
            EXPECT_EQ(title->Layout().LineCount(), 1) << seen;
            Destroy(popup->Entity());
            RunFrames(1);
        });
    }
}

/*
 * Runs the news manager against a small inbox and a command queue that answers at once, checking
 * how messages are parsed, counted, marked as read, removed and reset. A change shows in three
 * places that the tests compare: the shared news model, the commands recorded by the queue, and
 * the number of times the manager announces an update. Two messages share one id on purpose,
 * because lookups by id find the first while other steps go message by message.
 */
#include "game/meta/news/news_manager.h"
#include "game/meta/news/news_parsers.h"

#include "backend_support/answering_command_queue.h"
#include "game/meta/economy/resources/resource_pool.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;
using namespace Tessaro;

namespace {

/// A queue that answers at once and keeps each command as its name and the arguments the test looks at.
Ref<Testing::AnsweringCommandQueue> RecordingQueue() {
    // A tag command is kept as "inbox.message.tag.add gift read". Removing a message has no tag
    // argument, so its entry ends after the id.
    const auto queue = Make<Testing::AnsweringCommandQueue>();
    queue->Describe = [](const ServerSync::Command& cmd) {
        const auto arguments = cmd.Arguments->AsDic();
        return cmd.Name + " " + arguments->GetValue("message_id")->ToString() +
               (arguments->ContainsKey("tag") ? " " + arguments->GetValue("tag")->ToString() : "");
    };
    return queue;
}

class NewsManagerTest : public ::testing::Test {
protected:
    NewsManagerTest() {
        // Four messages are parsed: "gift" unread, "old" read, "link" unread, and a second "gift"
        // that is read and has an empty payload.
        NewsModelParser(_news).Parse(JsonValue(R"([
            {"message_id": "gift", "creation_ts": 1700000000, "tags": [],
             "payload": {"message_type": "Rewards", "rewards": {"c": 50}, "subject_key": "LID_GIFT",
                         "button_key": "LID_CLAIM", "body_key": "LID_GIFT_BODY", "icon": "gift"}},
            {"message_id": "old", "tags": ["read"], "payload": {"message_type": "Update"}},
            {"message_id": "link", "payload": {"message_type": "rewards", "uri": "https://example.org"}},
            {"message_id": "gift", "tags": ["read"], "payload": {}}])"));
        _manager->UpdatedPendingNews.Add(&_owner, [this] { ++_updates; });
    }

    Ref<NewsModel> _news = Make<NewsModel>();
    Ref<Testing::AnsweringCommandQueue> _queue = RecordingQueue();
    // Must stay declared below the model and the queue, since members are initialised in order of
    // declaration and both are passed in here.
    Ref<NewsManager> _manager = Make<NewsManager>(_news, _queue);
    Object _owner;
    int _updates = 0;
};

} // namespace

TEST_F(NewsManagerTest, MessagesReadTheirPayload) {
    const auto gift = _news->GetItemModelById("gift");
    EXPECT_EQ(gift->Type, NewsItemType::Rewards);
    EXPECT_EQ(gift->CreationTimestamp, 1700000000);
    EXPECT_EQ(gift->HeaderKey, "LID_GIFT");
    EXPECT_EQ(gift->ButtonTextKey, "LID_CLAIM");
    EXPECT_EQ(gift->TextKey, "LID_GIFT_BODY");
    EXPECT_EQ(gift->Icon, "gift");
    ASSERT_TRUE(gift->Reward);
    EXPECT_EQ(gift->Reward->Get("c"), 50);
    const auto link = _news->GetItemModelById("link");
    // The payload names the type "rewards", yet its uri makes the message a link. It lists no
    // rewards, so the reward stays null.
    EXPECT_EQ(link->Type, NewsItemType::Link);
    EXPECT_EQ(link->OpenURL, "https://example.org");
    EXPECT_FALSE(link->Reward);
    EXPECT_EQ(_news->GetItemModelById("old")->Type, NewsItemType::Update);
}

TEST_F(NewsManagerTest, TheFirstOfAnIdCountsAndTheBackendsReadTagHolds) {
    EXPECT_FALSE(_manager->IsReadNews("gift"));
    EXPECT_TRUE(_manager->IsReadNews("old"));
    EXPECT_FALSE(_manager->IsReadNews("missing"));
    // The count asks by id for each message. The second "gift" is judged by the first, which is
    // unread, so it counts again: gift, link and gift make 3.
    EXPECT_EQ(_manager->GetUnreadNewsCount(), 3);
}

TEST_F(NewsManagerTest, MarkingReadSendsOneCommandForEachUnreadMessage) {
    // "old" is already read, so it is skipped and causes neither a command nor an update.
    _manager->AddReadNewsList({"gift", "old", "link"});
    EXPECT_EQ(_queue->Sent,
              (std::vector<std::string>{"inbox.message.tag.add gift read", "inbox.message.tag.add link read"}));
    // Tagging the first "gift" is enough for both messages of that id, for the same reason.
    EXPECT_EQ(_manager->GetUnreadNewsCount(), 0);
    EXPECT_EQ(_updates, 2);

    // A message that is gone is still tagged on the backend, and the badge is still asked to look again.
    _manager->AddTag("gone", "read");
    EXPECT_EQ(_queue->Sent.back(), "inbox.message.tag.add gone read");
    EXPECT_EQ(_updates, 3);
    _manager->RemoveMessageSync("gone");
    EXPECT_EQ(_queue->Sent.back(), "inbox.message.remove gone");
}

TEST_F(NewsManagerTest, RemovingAMessageTakesOutTheFirstAtOnce) {
    std::vector<std::string> removed;
    _manager->RemoveMessageSync("gift", {&_owner, [&](const std::string& id) { removed.push_back(id); }});
    EXPECT_EQ(_queue->Sent, std::vector<std::string>{"inbox.message.remove gift"});
    EXPECT_EQ(removed, std::vector<std::string>{"gift"});
    // The second message of that id is left, and it is read.
    EXPECT_TRUE(_manager->IsReadNews("gift"));
    // Removing does not announce an update, unlike tagging.
    EXPECT_EQ(_updates, 0);

    // When the backend refuses, the message is still gone from the model, but the callback is not
    // run, so the list of removed ids stays at one.
    _queue->Outcome = Base::Error(1, "refused");
    _manager->RemoveMessageSync("link", {&_owner, [&](const std::string& id) { removed.push_back(id); }});
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_FALSE(_news->GetItemModelById("link"));
}

TEST_F(NewsManagerTest, ResettingUnreadsWhatWasRead) {
    _manager->ResetReadNews();
    // Resetting goes through the messages themselves, not their ids, so the second "gift" is found
    // although the first hides it from lookups. Both tags go in one reset with a single update.
    EXPECT_EQ(_queue->Sent,
              (std::vector<std::string>{"inbox.message.tag.remove old read", "inbox.message.tag.remove gift read"}));
    EXPECT_EQ(_updates, 1);
    EXPECT_EQ(_manager->GetUnreadNewsCount(), 4);
    // With nothing left to unread, a second reset sends no command and announces nothing.
    _manager->ResetReadNews();
    EXPECT_EQ(_updates, 1);
    EXPECT_EQ(_queue->Sent.size(), 2u);
}

TEST_F(NewsManagerTest, AnEmptyInboxHasNothingUnread) {
    // Parsing replaces the messages read by the fixture, so an empty list clears the inbox. A null
    // document is accepted as well and leaves it empty.
    NewsModelParser(_news).Parse(JsonValue("[]"));
    EXPECT_EQ(_manager->GetUnreadNewsCount(), 0);
    NewsModelParser(_news).Parse(JsonValue("null"));
    EXPECT_EQ(_manager->GetUnreadNewsCount(), 0);
}

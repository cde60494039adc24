#include "engine/core/exception.h"
#include "framework/backend/sync/commands/purchase_command.h"
#include "framework/backend/sync/commands/push_enabled_command.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/backend/sync/server/stc_command.h"
#include "framework/data/attributes/attr.h"
#include "support/json.h"
#include "support/missing_argument.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using namespace Tessaro::ServerSync;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::JsonValue;

namespace {

TEST(CommandTest, TheRequestCarriesNoQueueFlagsAndArgumentsOnlyWhenThereAreAny) {
    const Command bare("ping");
    EXPECT_EQ(bare.Id.size(), 36u);
    EXPECT_EQ(bare.Id[8], '-');
    EXPECT_NE(bare.Id, Command("ping").Id);
    EXPECT_THAT(bare.ToRequestAttr()->AsDic()->Keys(), ElementsAre("cid", "cmd", "ts"));
    EXPECT_THAT(bare.ToAttr()->AsDic()->Keys(), ElementsAre("cid", "cmd", "unique", "atomic", "ts"));

    const Command withArguments("buy", AttrDic::Of({{"item", "egg"}}), true, false);
    EXPECT_THAT(withArguments.ToRequestAttr()->AsDic()->Keys(), ElementsAre("cid", "cmd", "ts", "args"));
    EXPECT_EQ(withArguments.ToString(), withArguments.ToAttr()->ToString());

    // The stored form gives the same command back.
    const Command restored(withArguments.ToAttr());
    EXPECT_EQ(restored.Id, withArguments.Id);
    EXPECT_EQ(restored.Name, "buy");
    EXPECT_EQ(restored.Timestamp, withArguments.Timestamp);
    EXPECT_TRUE(restored.Unique);
    EXPECT_FALSE(restored.Atomic);
    EXPECT_EQ(restored.Arguments->AsDic()->GetValue("item")->ToString(), "egg");
    EXPECT_THROW(Command(JsonValue("[1]")), ArgumentException);
    EXPECT_THROW(Command(Ref<Attr>()), ArgumentException);
}

TEST(CommandTest, EachReadyMadeCommandNamesItselfAndSaysHowItIsQueued) {
    const struct {
        Ref<Command> command;
        const char* request;
        bool unique;
        bool atomic;
    } cases[] = {
        {Make<SyncCommand>(JsonValue(R"({"a": 1})")), R"({"key":"data","value":{"a":1}})", true, true},
        {Make<SyncCommand>("slot", std::string("text")), R"({"key":"slot","value":"text"})", true, true},
        {Make<SyncCommand>(std::vector<std::uint8_t>{'h', 'i', '!'}), R"({"key":"data","value":"aGkh"})", true, true},
        {Make<EventCommand>("level.end", AttrDic::Of({{"result", "win"}})),
         R"({"type":"level.end","data":{"result":"win"}})", false, false},
        {Make<PurchaseCommand>("order-7", "shop"), R"({"receipt":"order-7","gateway":"shop"})", false, false},
        {Make<PushEnabledCommand>("tok", true), R"({"token":"tok","user_allows_notification":true})", false, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(JsonValue(each.request)->ToString(), each.command->Arguments->ToString()) << each.request;
        EXPECT_EQ(each.command->Unique, each.unique) << each.request;
        EXPECT_EQ(each.command->Atomic, each.atomic) << each.request;
    }
    EXPECT_THAT(std::vector<std::string>(
                    {cases[0].command->Name, cases[3].command->Name, cases[4].command->Name, cases[5].command->Name}),
                ElementsAre("sync", "event", "purchase", "push_enabled"));
}

class CommandReceiverTest : public testing::Test {
protected:
    const Ref<Object> owner = Make<Object>();
    const Ref<CommandReceiver> receiver = Make<CommandReceiver>();
    std::vector<std::string> log;
};

TEST_F(CommandReceiverTest, AKnownCommandIsAnnouncedThenCarriedOutAndAnUnknownOneOnlyGivesItsId) {
    receiver->SetListener({owner, [&](const Ref<STCCommand>& command) { log.push_back("heard " + command->Name); }});
    receiver->RegisterCommand("gift", {owner, [&](const Ref<STCCommand>& command) {
                                           log.push_back("gift " + command->Args->GetValue("coins")->ToString() +
                                                         " at " + std::to_string(command->Timestamp));
                                       }});
    std::string id;
    EXPECT_TRUE(
        receiver->Receive(JsonValue(R"({"cid": "c1", "cmd": "gift", "ts": 50, "args": {"coins": 5}})")->AsDic(), id));
    EXPECT_EQ(id, "c1");
    EXPECT_THAT(log, ElementsAre("heard gift", "gift 5 at 50"));

    EXPECT_FALSE(receiver->Receive(JsonValue(R"({"cid": "c2", "cmd": "storm"})")->AsDic(), id));
    EXPECT_EQ(id, "c2");
    EXPECT_EQ(log.size(), 2u);

    // Arguments that are no object read as an empty one.
    receiver->RegisterCommand("note", {owner, [&](const Ref<STCCommand>& command) {
                                           log.push_back("note " + std::to_string(command->Args->Keys().size()) + " [" +
                                                         command->Id + "]");
                                       }});
    EXPECT_TRUE(receiver->Receive(JsonValue(R"({"cmd": "note", "args": [1, 2]})")->AsDic(), id));
    EXPECT_EQ(log.back(), "note 0 []");
}

TEST_F(CommandReceiverTest, ANameTakesOneHandlerUntilItIsUnregistered) {
    const CommandReceiver::CommandCallback first(owner, [&](const Ref<STCCommand>&) { log.push_back("first"); });
    receiver->RegisterCommand("gift", first);
    EXPECT_THROW(receiver->RegisterCommand("gift", first), InvalidOperationException);
    EXPECT_EQ(Testing::MissingArgument([&] { receiver->RegisterCommand("", first); }), "name");
    EXPECT_EQ(Testing::MissingArgument([&] { receiver->RegisterCommand("other", Ref<ISTCCommandFactory>()); }),
              "factory");
    receiver->UnregisterCommand("absent");

    receiver->UnregisterCommand("gift");
    std::string id;
    EXPECT_FALSE(receiver->Receive(JsonValue(R"({"cid": "1", "cmd": "gift"})")->AsDic(), id));
    receiver->RegisterCommand("gift", {owner, [&](const Ref<STCCommand>&) { log.push_back("second"); }});
    EXPECT_TRUE(receiver->Receive(JsonValue(R"({"cid": "1", "cmd": "gift"})")->AsDic(), id));
    EXPECT_THAT(log, ElementsAre("second"));
}

TEST_F(CommandReceiverTest, AServerCommandIsMadeOnlyForTheNameItWasRegisteredFor) {
    const auto factory = Make<CommandReceiver::CallbackSTCCommand::Factory>(
        "gift", CommandReceiver::CommandCallback(owner, [](const Ref<STCCommand>&) {}));
    try {
        factory->Create(JsonValue(R"({"cmd": "storm"})")->AsDic());
        ADD_FAILURE() << "a command was made for another name";
    } catch (const ArgumentException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Not matching command name"));
    }
}

} // namespace

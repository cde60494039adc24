#include "game/meta/loading/game_loader.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "framework/backend/login/i_login.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/backend/sync/commands/sync_command.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_model.h"
#include "support/engine_test.h"
#include "support/log_recorder.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <regex>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;
using Dependency::Services;

namespace {

/// Only says whether support staff have loaded somebody else's account.
class SupportSession final : public Object, public Login::ILoginData {
public:
    explicit SupportSession(bool readOnly) : _readOnly(readOnly) {}
    Ref<Login::LocalUser> User() const override { return nullptr; }
    const std::vector<Ref<Login::User>>& Friends() const override { return _friends; }
    std::uint64_t UserId() override { return 1; }
    std::string SecurityToken() override { return {}; }
    std::string SessionId() const override { return {}; }
    std::string PrivilegeToken() const override { return {}; }
    Ref<Login::GenericData> Data() const override { return nullptr; }
    std::string BaseUrl() const override { return {}; }
    bool IsReadOnly() const override { return _readOnly; }
    void SetupHttpRequest(const Ref<Network::HttpRequest>&, const std::string&) override {}

private:
    bool _readOnly;
    std::vector<Ref<Login::User>> _friends;
};

/// The game's own loader over the shipped configuration, with the device's files in the data directory.
class GameLoaderTest : public Testing::EngineTest {
protected:
    template <class Model>
    static Ref<IAttrObjParser<Ref<Model>>> ParserOf() {
        return Services::Resolve<IAttrObjParser<Ref<Model>>>();
    }

    /// A loader like the game's, for a login that may be a support session.
    Ref<GameLoader> LoaderFor(bool supportSession) {
        _login = Make<SupportSession>(supportSession);
        return Make<GameLoader>("game", "player", ParserOf<GameModel>(), ParserOf<ConfigModel>(),
                                ParserOf<PlayerModel>(), Services::Resolve<IAttrObjSerializer<Ref<PlayerModel>>>(),
                                Services::Resolve<GameModel>(), Ref<Login::ILoginData>(_login), nullptr);
    }

    /// What the login answers: the shipped configuration and the server's player.
    static Ref<Attr> Answer(const std::string& user, const std::string& core = "narrative") {
        const auto game = Make<AttrDic>();
        game->Set("config", JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text));
        game->Set("user", JsonAttrParser().ParseString(user));
        game->Set("ab_resolutions", AttrDic::Of({{"core", core}}));
        return game;
    }

    /// The login's answer with these messages in the inbox.
    static Ref<Attr> AnswerWithInbox(const char* user, const char* messages) {
        const Ref<Attr> game = Answer(user);
        game->AsDic()->Set("messages", JsonAttrParser().ParseString(messages));
        return game;
    }
    static std::vector<std::string> Inbox() {
        std::vector<std::string> ids;
        for (const Ref<NewsItemModel>& item : *Services::Resolve<GameModel>()->News) {
            ids.push_back(item->Id);
        }
        return ids;
    }
    static constexpr const char* GiftAndNews = R"([{"message_id": "gift"}, {"message_id": "news"}])";

    /// Notes in `refusals` each copy that the loader starts to fail to keep.
    void HearRefusals(const Ref<GameLoader>& loader) {
        loader->SavingFailed.Add(&_refusalListener, [this](LocalCopy copy) { refusals.push_back(copy); });
    }

    static Ref<PlayerModel> Player() { return Services::Resolve<GameModel>()->Player; }
    static int Coins() { return Player()->Resources->Get("c"); }
    /// Coins collected, and the player's state as the queue then takes it.
    static Ref<Attr> Collect(const Ref<GameLoader>& loader, int coins) {
        Player()->Resources->Add("c", coins);
        return loader->OnAutoSync();
    }

    static void WritePlayerFile(const Ref<GameLoader>& loader, const std::string& json) {
        IO::FileUtils::WriteAllText(loader->PlayerJsonPath(), json);
    }
    static std::string PlayerFile(const Ref<GameLoader>& loader) {
        return IO::FileUtils::ExistsFile(loader->PlayerJsonPath())
                   ? IO::FileUtils::ReadAllText(loader->PlayerJsonPath())
                   : std::string();
    }

    std::vector<LocalCopy> refusals;

private:
    Object _refusalListener;
    Ref<SupportSession> _login;
};

} // namespace

TEST_F(GameLoaderTest, TheDevicesStateWinsWithAHigherLevelOrChangesTheServerLacksAndNotOverAForcedOne) {
    struct Case {
        const char* device;
        const char* server;
        int coins;
    };
    const Case cases[] = {
        {R"({"level": 5, "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 22}})", 11},
        {R"({"level": 3, "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 22}})", 22},
        {R"({"level": 5, "resources": {"c": 11}})", R"({"level": 3, "forced": true, "resources": {"c": 22}})", 22},
        // Changes at the server's level that name no state of the server's they were made over.
        {R"({"level": 3, "unsynced": true, "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 22}})", 22},
        {R"({"level": 3, "unsynced": "", "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 22}})", 22},
    };
    const Ref<GameLoader> loader = LoaderFor(false);
    for (const Case& each : cases) {
        WritePlayerFile(loader, each.device);
        loader->Load(Answer(each.server));
        EXPECT_EQ(Coins(), each.coins) << each.device << " against " << each.server;
        // Whichever won is what the device now keeps.
        EXPECT_EQ(JsonAttrParser()
                      .ParseString(PlayerFile(loader))
                      ->AsDic()
                      ->Get("resources")
                      ->AsDic()
                      ->GetValue("c")
                      ->ToInt(),
                  each.coins);
    }
}

TEST_F(GameLoaderTest, TheDevicesCopyIsMarkedFromAChangeUntilTheBackendHasTakenThatState) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22}})"));
    const auto marked = [&] {
        return JsonAttrParser().ParseString(PlayerFile(loader))->AsDic()->ContainsKey("unsynced");
    };
    const auto answer = [&](const Ref<Attr>& snapshot, const Ref<Attr>& response) {
        loader->OnCommandResponse(Make<ServerSync::SyncCommand>(snapshot), response);
    };
    // The server's own state, as the login gave it, is what the backend has.
    EXPECT_FALSE(marked());

    Player()->Resources->Add("c", 300);
    const Ref<Attr> sent = loader->OnAutoSync();
    EXPECT_TRUE(marked());
    EXPECT_FALSE(sent->AsDic()->ContainsKey("unsynced"));
    // An answer that is an error, or for another command, takes nothing.
    answer(sent, AttrDic::Of({{"error", AttrDic::Of({{"message", "refused"}})}}));
    loader->OnCommandResponse(Make<ServerSync::EventCommand>("game.loaded", nullptr), Make<AttrDic>());
    EXPECT_TRUE(marked());
    answer(sent, Make<AttrDic>());
    EXPECT_FALSE(marked());
    EXPECT_EQ(
        JsonAttrParser().ParseString(PlayerFile(loader))->AsDic()->Get("resources")->AsDic()->GetValue("c")->ToInt(),
        322);

    // A change after the state that went out stays marked, also when that state's answer comes only after it; the
    // answer then leaves the copy as the last save made it.
    const auto savedCoins = [&] {
        return JsonAttrParser()
            .ParseString(PlayerFile(loader))
            ->AsDic()
            ->Get("resources")
            ->AsDic()
            ->GetValue("c")
            ->ToInt();
    };
    Player()->Resources->Add("c", 1);
    const Ref<Attr> older = loader->OnAutoSync();
    Player()->Resources->Add("c", 1);
    answer(older, Make<AttrDic>());
    EXPECT_TRUE(marked());
    EXPECT_EQ(savedCoins(), 323);
    loader->OnAutoSync();
    // So the next start keeps it over the state that the server took, as the server gives it back.
    loader->Load(Answer(JsonAttrSerializer().SerializeString(older)));
    EXPECT_EQ(Coins(), 324);
}

TEST_F(GameLoaderTest, ChangesMadeWithTheServerAwayWinOnlyOverTheServersStateThatTheyWereMadeOver) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const char* server = R"({"level": 3, "resources": {"c": 22, "g": 5}})";
    // Starts online, or offline from the device's copy, and collects coins that do not reach the server.
    const auto changedOffline = [&](const char* copy) {
        WritePlayerFile(loader, copy ? copy : "");
        loader->Load(copy ? nullptr : Answer(server));
        Player()->Resources->Add("c", 5);
        loader->OnAutoSync();
    };
    struct Case {
        const char* before;
        const char* server;
        int coins;
    };
    const Case cases[] = {
        // The state that the changes were made over, its keys in another order.
        {nullptr, R"({"resources": {"g": 5, "c": 22}, "level": 3})", 27},
        // An offline start from a copy with no mark, as an earlier version left it, that holds the server's state.
        {server, server, 27},
        // Another device's purchase, or a state the server forces, since the changes.
        {nullptr, R"({"level": 3, "resources": {"c": 522, "g": 5}})", 522},
        {nullptr, R"({"level": 3, "forced": true, "resources": {"c": 22, "g": 5}})", 22},
        {R"({"level": 3, "resources": {"c": 10, "g": 5}})", server, 22},
    };
    for (const Case& each : cases) {
        changedOffline(each.before);
        loader->Load(Answer(each.server));
        EXPECT_EQ(Coins(), each.coins) << (each.before ? each.before : "the server's state") << " then " << each.server;
    }

    // Or over a state that went out since, which the server took while its answer was lost.
    changedOffline(nullptr);
    const Ref<Attr> sent = loader->OnAutoSync();
    Player()->Resources->Add("c", 5);
    loader->OnAutoSync();
    loader->Load(Answer(JsonAttrSerializer().SerializeString(sent)));
    EXPECT_EQ(Coins(), 32);
}

TEST_F(GameLoaderTest, ChangesAfterAStateThatTheBackendTookWinOverItAsTheLoginGivesItBackWhateverItsNumbers) {
    const Ref<GameLoader> loader = LoaderFor(false);
    // The backend may give back a whole number as a double.
    const auto wholeAsDouble = [](std::string json) {
        return std::regex_replace(json, std::regex(R"((: *-?[0-9]+)([,}\]\s]))"), "$1.0$2");
    };
    const auto asWritten = [](std::string json) { return json; };
    struct Case {
        const char* position;
        std::string (*backend)(std::string);
        /// Where the server's state is that state with a dragon moved.
        const char* movedTo;
        int coins;
    };
    const Case cases[] = {
        {"[-4.2, 0.0, -3.9]", asWritten, nullptr, 32},
        {"[0, -0.0, 0.1]", asWritten, nullptr, 32},
        {"[1e-7, -123456.79, 3.4e12]", asWritten, nullptr, 32},
        {"[-4.2, 0.0, -3.9]", wholeAsDouble, nullptr, 32},
        {"[-4.2, 0.0, -3.9]", asWritten, "[-4.3, 0.0, -3.9]", 27},
    };
    for (const Case& each : cases) {
        const std::string dragon = R"("dragons": [{"id": 1, "level": 1, "feed_step": 0, "name": "", "position": )" +
                                   std::string(each.position) + R"(, "rotation": [0.0, 180.0, 0.0]}])";
        WritePlayerFile(loader, "");
        loader->Load(Answer(R"({"level": 3, "resources": {"c": 22}, )" + dragon + "}"));
        const Ref<Attr> sent = Collect(loader, 5);
        loader->OnCommandResponse(Make<ServerSync::SyncCommand>(sent), Make<AttrDic>());
        // Collected with the server away.
        Collect(loader, 5);
        std::string server = each.backend(JsonAttrSerializer().SerializeString(sent));
        if (each.movedTo) {
            const Ref<Attr> moved = JsonAttrParser().ParseString(server);
            moved->AsDic()->Get("dragons")->AsList()->Get(0)->AsDic()->Set("position",
                                                                           JsonAttrParser().ParseString(each.movedTo));
            server = JsonAttrSerializer().SerializeString(moved);
        }
        loader->Load(Answer(server));
        EXPECT_EQ(Coins(), each.coins) << each.position << " given back as " << server;
    }
}

TEST_F(GameLoaderTest, ACopyMarkedByTheEarlierVersionStillWinsOverTheStateThatItWasMadeOver) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22}, "dragons": [{"id": 1, "level": 1, "feed_step": 0,
        "name": "", "position": [-4.2, 0.0, -3.9], "rotation": [0.0, 180.0, 0.0]}]})"));
    const Ref<Attr> sent = Collect(loader, 5);
    loader->OnCommandResponse(Make<ServerSync::SyncCommand>(sent), Make<AttrDic>());
    Collect(loader, 5);
    // The mark that the earlier version gave the state sent, its floats written short.
    const Ref<Attr> copy = JsonAttrParser().ParseString(PlayerFile(loader));
    copy->AsDic()->Set(
        "unsynced",
        JsonAttrParser().ParseString(R"(["890b0c1e-06f7e551-c3646b43-2068507b-c852582a-834f0a78-50a29ceb-d8d2bff4"])"));
    WritePlayerFile(loader, JsonAttrSerializer().SerializeString(copy));
    loader->Load(Answer(JsonAttrSerializer().SerializeString(sent)));
    EXPECT_EQ(Coins(), 32);
}

TEST_F(GameLoaderTest, WhicheverStateWinsItIsPaidTheOrdersThatOnlyTheOtherWasGrantedOnce) {
    const std::string bought =
        R"("granted_orders": [{"order": "T1", "product": "zarn.coins.s", "goods": {"c": 300, "h": 2}}])";
    const std::string held = R"("granted_orders": [{"order": "T1", "product": "zarn.coins.s"}])";
    const auto timed = [](int grantedAt) {
        return R"("granted_orders": [{"order": "T1", "product": "zarn.coins.s", "goods": {"c": 300, "h": 2}, )"
               R"("granted_at": )" +
               std::to_string(grantedAt) + "}]";
    };
    struct Case {
        std::string device;
        std::string server;
        int coins;
        int hammers;
        std::size_t orders = 1;
    };
    const Case cases[] = {
        // The device's higher level wins, and the other device's purchase that the backend took is paid into it.
        {R"({"level": 5, "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 322, "h": 2}, )" + bought + "}",
         311, 2},
        // The server's state wins, and the device's purchase whose goods it lacks is paid into it.
        {R"({"level": 3, "resources": {"c": 311, "h": 2}, )" + bought + "}", R"({"level": 4, "resources": {"c": 22}})",
         322, 2},
        // Both hold it, or the loser names it without its goods, as an earlier version kept it.
        {R"({"level": 5, "resources": {"c": 311, "h": 2}, )" + bought + "}",
         R"({"level": 3, "resources": {"c": 322, "h": 2}, )" + bought + "}", 311, 2},
        {R"({"level": 5, "resources": {"c": 11}})", R"({"level": 3, "resources": {"c": 322}, )" + held + "}", 11, 0, 0},
        // A state that the server forces takes nothing in.
        {R"({"level": 3, "resources": {"c": 311}, )" + bought + "}",
         R"({"level": 4, "forced": true, "resources": {"c": 22}})", 22, 0, 0},
        // The winner's record let go of orders granted until 500: an order of then may be one of them, a later one
        // is not.
        {R"({"level": 5, "resources": {"c": 11}, "granted_orders_forgotten_until": 500})",
         R"({"level": 3, "resources": {"c": 322}, )" + timed(400) + "}", 11, 0, 0},
        {R"({"level": 5, "resources": {"c": 11}, "granted_orders_forgotten_until": 500})",
         R"({"level": 3, "resources": {"c": 322}, )" + timed(600) + "}", 311, 2},
    };
    const Ref<GameLoader> loader = LoaderFor(false);
    for (const Case& each : cases) {
        WritePlayerFile(loader, each.device);
        // A start stopped before the state was sent starts from the same copies, or from the one that it wrote.
        for (int start = 0; start < 2; ++start) {
            loader->Load(Answer(each.server));
            EXPECT_EQ(Coins(), each.coins) << each.device << " and " << each.server << ", start " << start;
            EXPECT_EQ(Player()->Resources->Get("h"), each.hammers) << each.device << " and " << each.server;
        }
        EXPECT_EQ(Player()->GrantedOrders.size(), each.orders) << each.device << " and " << each.server;
    }

    // Once the state with the goods went out, the next start from either copy has them once.
    WritePlayerFile(loader, R"({"level": 5, "resources": {"c": 11}})");
    const std::string server = R"({"level": 3, "resources": {"c": 322}, )" + bought + "}";
    loader->Load(Answer(server));
    const std::string sent = JsonAttrSerializer().SerializeString(loader->OnAutoSync());
    loader->Load(Answer(sent));
    EXPECT_EQ(Coins(), 311);
    WritePlayerFile(loader, sent);
    loader->Load(Answer(server));
    EXPECT_EQ(Coins(), 311);
}

TEST_F(GameLoaderTest, AMessageRemovedOnTheDeviceStaysOutOfTheInboxUntilTheBackendHasItsRemoval) {
    const Ref<GameLoader> loader = LoaderFor(false);
    using Ids = std::vector<std::string>;

    // Stopped before the backend had the removal: the next login still lists the gift, which stays out.
    loader->Load(AnswerWithInbox(R"({"level": 3})", GiftAndNews));
    loader->MessageRemoved("gift");
    // Held from the save that holds the gift's payment.
    EXPECT_EQ(PlayerFile(loader).find("gift"), std::string::npos);
    Player()->Resources->Add("c", 200);
    loader->OnAutoSync();
    loader->Load(AnswerWithInbox(R"({"level": 3})", GiftAndNews));
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Inbox(), Ids{"news"});
    EXPECT_EQ(loader->RemovedMessages(), Ids{"gift"});
    // An offline start, which has no inbox, keeps the removal to send.
    loader->Load(nullptr);
    EXPECT_EQ(loader->RemovedMessages(), Ids{"gift"});
    // A login that no longer lists it has had the removal.
    loader->Load(AnswerWithInbox(R"({"level": 3})", R"([{"message_id": "news"}])"));
    EXPECT_TRUE(loader->RemovedMessages().empty());

    // A removal that the backend has confirmed is not held.
    loader->MessageRemoved("news");
    loader->MessageRemovalSent("news");
    loader->Load(AnswerWithInbox(R"({"level": 3})", GiftAndNews));
    EXPECT_EQ(Inbox(), (Ids{"gift", "news"}));
    // Nor is one when the server's state wins, which never had the gift paid.
    loader->MessageRemoved("gift");
    loader->OnAutoSync();
    loader->Load(AnswerWithInbox(R"({"level": 5})", GiftAndNews));
    EXPECT_EQ(Inbox(), (Ids{"gift", "news"}));
    EXPECT_TRUE(loader->RemovedMessages().empty());
    // But one is where the backend took the state that paid the gift, and only its removal went unanswered.
    loader->MessageRemoved("gift");
    Player()->Resources->Add("c", 40);
    const Ref<Attr> paid = loader->OnAutoSync();
    loader->OnCommandResponse(Make<ServerSync::SyncCommand>(paid), Make<AttrDic>());
    loader->Load(AnswerWithInbox(R"({"level": 6})", GiftAndNews));
    EXPECT_EQ(Inbox(), Ids{"news"});
    EXPECT_EQ(loader->RemovedMessages(), Ids{"gift"});
}

TEST_F(GameLoaderTest, AGiftPaidInAStateThatTheBackendTookStaysOutWhenAnotherDevicesStateWinsOverLaterChanges) {
    using Ids = std::vector<std::string>;
    const Ref<GameLoader> loader = LoaderFor(false);
    const auto took = [&](const Ref<Attr>& state) {
        loader->OnCommandResponse(Make<ServerSync::SyncCommand>(state), Make<AttrDic>());
    };
    const auto collectGift = [&] {
        loader->MessageRemovalSent("gift");
        loader->Load(AnswerWithInbox(R"({"level": 3})", GiftAndNews));
        loader->MessageRemoved("gift");
        return Collect(loader, 200);
    };
    // Another device's purchase, made over the state that paid the gift.
    const auto purchaseElsewhere = [&](int coins) {
        loader->Load(
            AnswerWithInbox(Format(R"({{"level": 3, "resources": {{"c": {0}}}}})", coins).c_str(), GiftAndNews));
    };

    // Changes that the backend never takes after the state that paid the gift.
    took(collectGift());
    Collect(loader, 5);
    purchaseElsewhere(700);
    EXPECT_EQ(Coins(), 700);
    EXPECT_EQ(Inbox(), Ids{"news"});
    EXPECT_EQ(loader->RemovedMessages(), Ids{"gift"});
    // The copy that the server's state leaves holds the removal too, for a start before the next save, and so do the
    // later copies.
    purchaseElsewhere(700);
    EXPECT_EQ(Inbox(), Ids{"news"});
    Collect(loader, 5);
    purchaseElsewhere(900);
    EXPECT_EQ(Inbox(), Ids{"news"});

    // The answer to the state that paid the gift counts also when it comes after a later change.
    const Ref<Attr> paid = collectGift();
    Player()->Resources->Add("c", 5);
    took(paid);
    purchaseElsewhere(700);
    EXPECT_EQ(Inbox(), Ids{"news"});
    // A gift collected since the last state that the backend took is shown again: the state that wins never paid it.
    collectGift();
    purchaseElsewhere(700);
    EXPECT_EQ(Inbox(), (Ids{"gift", "news"}));
    EXPECT_TRUE(loader->RemovedMessages().empty());
}

TEST_F(GameLoaderTest, AStateThatTheBackendRefusesNoLongerWinsOverTheStateThatItKept) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const char* server = R"({"level": 3, "resources": {"c": 22}})";
    const auto refuse = [&](const Ref<Attr>& state) {
        loader->OnCommandResponse(Make<ServerSync::SyncCommand>(state),
                                  AttrDic::Of({{"error", AttrDic::Of({{"message", "refused"}})}}));
    };
    loader->Load(Answer(server));
    refuse(Collect(loader, 5));
    // At a start before the next save, and after it too.
    loader->Load(Answer(server));
    EXPECT_EQ(Coins(), 22);
    refuse(Collect(loader, 5));
    Collect(loader, 5);
    loader->Load(Answer(server));
    EXPECT_EQ(Coins(), 22);

    // A state sent after the refused one, which the server took while its answer was lost, is still won over.
    refuse(Collect(loader, 5));
    const Ref<Attr> later = Collect(loader, 5);
    Collect(loader, 5);
    loader->Load(Answer(JsonAttrSerializer().SerializeString(later)));
    EXPECT_EQ(Coins(), 37);
}

TEST_F(GameLoaderTest, TheServersPatchesApplyUpToTheFirstThatFailsAndWhatTheyLeaveIsKeptOnTheDevice) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const Ref<GameModel> game = Services::Resolve<GameModel>();
    game->ABResults->Core = "dragons";
    game->ABResults->Match3 = "other";
    game->ABResults->Dragons = true;
    const auto answer = Make<AttrDic>();
    answer->Set("config", JsonAttrParser().ParseString(Resources::Load<TextAsset>("game")->text));
    answer->Set("user", JsonAttrParser().ParseString(R"({"level": 2, "resources": {"c": 22}})"));
    answer->Set("config_patches", JsonAttrParser().ParseString(R"([
        {"op": "replace", "path": "/globals_v2/globals/MAX_LIVES", "value": 9},
        {"op": "test", "path": "/globals_v2/globals/PRICE_LIVES", "value": -1},
        {"op": "replace", "path": "/globals_v2/globals/PRICE_LIVES", "value": 1}])"));

    loader->Load(answer);

    EXPECT_EQ(game->Config->GetIntGlobal("MAX_LIVES"), 9);
    EXPECT_EQ(game->Config->GetIntGlobal("PRICE_LIVES"), 120) << "the failed test stops the patching";
    const Ref<AttrDic> kept = JsonAttrParser()
                                  .ParseString(IO::FileUtils::ReadAllText(loader->GameJsonPath()))
                                  ->AsDic()
                                  ->Get("globals_v2")
                                  ->AsDic()
                                  ->Get("globals")
                                  ->AsDic();
    EXPECT_EQ(kept->GetValue("MAX_LIVES")->ToInt(), 9);
    EXPECT_EQ(kept->GetValue("PRICE_LIVES")->ToInt(), 120);
    EXPECT_NE(PlayerFile(loader).find("22"), std::string::npos) << "the server's player is the device's now";
    EXPECT_EQ(game->ABResults->Core, "narrative") << "no A/B answer is the defaults";
    EXPECT_EQ(game->ABResults->Match3, "classic");
    EXPECT_FALSE(game->ABResults->Dragons);
}

TEST_F(GameLoaderTest, AFirstStartOfflineTakesTheBuiltInConfigurationAndPlayerAndWritesNothing) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(nullptr);

    const Ref<Attr> builtIn = JsonAttrParser().ParseString(Resources::Load<TextAsset>("player")->text);
    EXPECT_EQ(Coins(), builtIn->AsDic()->Get("resources")->AsDic()->GetValue("c")->ToInt());
    EXPECT_EQ(Services::Resolve<GameModel>()->Config->GetIntGlobal("MAX_LIVES"), 5);
    EXPECT_FALSE(IO::FileUtils::ExistsFile(loader->PlayerJsonPath()));
    EXPECT_FALSE(IO::FileUtils::ExistsFile(loader->GameJsonPath()));
}

TEST_F(GameLoaderTest, DamagedFilesGiveWayToTheServersOrTheBuiltInState) {
    const Ref<GameLoader> loader = LoaderFor(false);
    WritePlayerFile(loader, R"({"level": 9, "resources": {"c": )");
    loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
    EXPECT_EQ(Coins(), 22);
    EXPECT_EQ(Player()->Level, 2);

    // Offline, neither a damaged player nor a damaged configuration stops the start.
    WritePlayerFile(loader, "not json at all");
    IO::FileUtils::WriteAllText(loader->GameJsonPath(), "{\"globals_v2\": ");
    loader->Load(nullptr);
    const Ref<Attr> builtIn = JsonAttrParser().ParseString(Resources::Load<TextAsset>("player")->text);
    EXPECT_EQ(Coins(), builtIn->AsDic()->Get("resources")->AsDic()->GetValue("c")->ToInt());
    EXPECT_GT(Services::Resolve<GameModel>()->Config->GetIntGlobal("MAX_LIVES"), 0);
}

// The room held back for the progress among them: in a folder it would never be held.
TEST_F(GameLoaderTest, AFolderInPlaceOfALocalFileIsSetAsideOnceAndTheFileIsThenKeptAgain) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const std::array paths = {loader->PlayerJsonPath(), loader->GameJsonPath(), loader->HeldSpacePath()};
    for (const std::string& path : paths) {
        IO::FileUtils::WriteAllText(path + "/inside", "kept");
    }
    {
        const Testing::LogRecorder log;
        loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
        EXPECT_EQ(log.Errors(), 0);
        const std::vector<std::string> warnings = log.Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 3u);
        EXPECT_EQ(warnings.back(), "Moved " + paths[2] + " aside to " + paths[2] +
                                       ".damaged: it could not be read, and no room for the progress could be held "
                                       "in it");
    }
    EXPECT_EQ(Coins(), 22);
    EXPECT_FALSE(loader->IsSavingFailing(LocalCopy::Game));
    EXPECT_FALSE(loader->IsSavingFailing(LocalCopy::Player));
    for (const std::string& path : paths) {
        EXPECT_TRUE(IO::FileUtils::ExistsFile(path)) << path;
        EXPECT_EQ(IO::FileUtils::ReadAllText(path + ".damaged/inside"), "kept") << path;
    }
    EXPECT_EQ(std::filesystem::file_size(paths[2]), GameLoader::kSpaceHeldForProgress);

    const Testing::LogRecorder log;
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 33}})"));
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
    EXPECT_EQ(Coins(), 33);
    EXPECT_NE(PlayerFile(loader).find("33"), std::string::npos);
}

namespace {

int refusedHold = 0;
/// Refuses the room held for the progress, with `refusedHold`, and lets every other write through.
int RefuseHeldSpace(const std::string& path, Files::WriteStage) {
    return path.ends_with(".reserve") ? refusedHold : 0;
}

} // namespace

// A load that cannot hold the room for the progress, as in a file that the player may not write, says so once, by the
// file's path, until the room is held again; a full disk keeps what it held, and a save that meets it tells.
TEST_F(GameLoaderTest, RoomThatCannotBeHeldForTheProgressIsLoggedOnceWithItsPathAndAFullDiskIsLeftToTheSave) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const std::string path = loader->HeldSpacePath();
    Files::ObserveWrites(&RefuseHeldSpace);
    const auto warnings = [&] {
        const Testing::LogRecorder log;
        loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
        EXPECT_EQ(log.Errors(), 0);
        return log.Messages(LogType::Warning);
    };
    refusedHold = EACCES;
    const std::vector<std::string> refusal = {"No room is held back for the progress on this device. Cannot write " +
                                              path +
                                              ": Permission denied. Progress won while the disk is full will not be "
                                              "kept on it."};
    EXPECT_EQ(warnings(), refusal);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(Coins(), 22);
    EXPECT_FALSE(std::filesystem::exists(path));

    refusedHold = 0;
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(std::filesystem::file_size(path), GameLoader::kSpaceHeldForProgress);
    refusedHold = ENOSPC;
    std::filesystem::remove(path);
    EXPECT_TRUE(warnings().empty());
    refusedHold = EACCES;
    EXPECT_EQ(warnings(), refusal) << "told again once it had been held";
    Files::ObserveWrites(nullptr);
}

TEST_F(GameLoaderTest, AReadOnlyPlayerFileIsLoggedOnceWithItsPathUntilItCanBeWrittenAgain) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
    const std::string path = loader->PlayerJsonPath();
    const std::string kept = PlayerFile(loader);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    int raised = 0;
    const Object listener;
    loader->SavingFailed.Add(&listener, [&raised](LocalCopy) { ++raised; });
    const std::string refusal = "Progress could not be saved on this device. " + path +
                                ": Path needs to be writable. Until it can be written, nothing more is saved there.";
    ExpectLoggedError(refusal);
    {
        const Testing::LogRecorder log;
        for (int save = 0; save < 3; ++save) {
            loader->OnAutoSync();
        }
        EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{refusal});
    }
    EXPECT_TRUE(loader->IsSavingFailing(LocalCopy::Player));
    EXPECT_EQ(PlayerFile(loader), kept);

    // Writable again, the copy is kept; a later refusal is news again.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Player()->Resources->Set("c", 44);
    loader->OnAutoSync();
    EXPECT_FALSE(loader->IsSavingFailing(LocalCopy::Player));
    EXPECT_NE(PlayerFile(loader).find("44"), std::string::npos);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const Testing::LogRecorder log;
    loader->OnAutoSync();
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{refusal});
    EXPECT_EQ(raised, 2);
}

// A configuration copy refused at load stays refused until the next load, since nothing writes it before: a later
// refusal of the player's file is still told, once, as the loss of progress that the first was not; a load that
// meets both refused again tells of neither.
TEST_F(GameLoaderTest, EachFileThatStartsToBeRefusedIsToldOfOnceForWhatItCosts) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
    HearRefusals(loader);
    const auto readOnly = [](const std::string& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    };
    ExpectLoggedError("Game data could not be saved on this device. " + loader->GameJsonPath() +
                      ": Path needs to be writable. Until it can be written, an offline start reads an older copy.");
    ExpectLoggedError("Progress could not be saved on this device. " + loader->PlayerJsonPath());

    readOnly(loader->GameJsonPath());
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 33}})"));
    EXPECT_EQ(refusals, std::vector<LocalCopy>{LocalCopy::Game});
    EXPECT_TRUE(loader->IsSavingFailing(LocalCopy::Game));
    EXPECT_FALSE(loader->IsSavingFailing(LocalCopy::Player));
    EXPECT_NE(PlayerFile(loader).find("33"), std::string::npos);
    readOnly(loader->PlayerJsonPath());
    for (int save = 0; save < 3; ++save) {
        loader->OnAutoSync();
    }
    EXPECT_EQ(refusals, (std::vector<LocalCopy>{LocalCopy::Game, LocalCopy::Player}));
    loader->Load(Answer(R"({"level": 4, "resources": {"c": 44}})"));
    EXPECT_EQ(refusals.size(), 2u);
}

// The configuration and the A/B answers are one copy to the player: both refused at one load are told once.
TEST_F(GameLoaderTest, TheConfigurationAndTheVariantRefusedTogetherAreOneLoss) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 2, "resources": {"c": 22}})"));
    HearRefusals(loader);
    const std::filesystem::path folder = std::filesystem::path(loader->GameJsonPath()).parent_path();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
    }
    ExpectLoggedError("Game data could not be saved on this device. " + loader->GameJsonPath());
    ExpectLoggedError("Game data could not be saved on this device. " + (folder / "ab_resolutions.json").string());
    ExpectLoggedError("Progress could not be saved on this device. " + loader->PlayerJsonPath());
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 33}})"));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(refusals, (std::vector<LocalCopy>{LocalCopy::Game, LocalCopy::Player}));
}

TEST_F(GameLoaderTest, AnOfflineStartKeepsTheVariantOfTheLastOnlineOne) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 2})", "dragons"));
    const Ref<GameModel> game = Services::Resolve<GameModel>();
    game->ABResults->Core = "narrative";
    loader->Load(nullptr);
    EXPECT_TRUE(game->ABResults->IsCoreDragons());
}

// The local backend gives a device that has played the map that it kept, whatever its database holds.
TEST_F(GameLoaderTest, TheKeptMapIsTheOneThatTheLastOnlineLoadGaveAndNoneWhereNoneCanBeRead) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const std::string folder = std::filesystem::path(loader->GameJsonPath()).parent_path().string();
    const std::string kept = folder + "/ab_resolutions.json";
    EXPECT_EQ(GameLoader::KeptMap(folder), std::nullopt) << "nothing kept yet";
    for (const char* core : {"dragons", "narrative"}) {
        loader->Load(Answer(R"({"level": 2})", core));
        EXPECT_EQ(GameLoader::KeptMap(folder), core);
    }
    for (const char* damaged : {"{\"core\": \"drag", "[\"dragons\"]", "{\"core\": \"castles\"}"}) {
        IO::FileUtils::WriteAllText(kept, damaged);
        EXPECT_EQ(GameLoader::KeptMap(folder), std::nullopt) << damaged;
    }
    IO::FileUtils::WriteAllText(kept, "{}");
    EXPECT_EQ(GameLoader::KeptMap(folder), "narrative") << "the answers' own default";
    std::filesystem::remove(kept);
    std::filesystem::create_directory(kept);
    EXPECT_EQ(GameLoader::KeptMap(folder), std::nullopt) << "a folder in its place";
}

TEST_F(GameLoaderTest, ASupportSessionNeitherReadsNorWritesThePlayerFile) {
    const Ref<GameLoader> loader = LoaderFor(true);
    const std::string owners = R"({"level": 9, "resources": {"c": 11}})";
    WritePlayerFile(loader, owners);
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22}})"));
    EXPECT_EQ(Coins(), 22);
    Player()->Resources->Add("c", 1);
    loader->OnAutoSync();
    EXPECT_EQ(PlayerFile(loader), owners);
}

TEST_F(GameLoaderTest, AChangeOfAccountSetsTheDevicesPlayerAside) {
    const Ref<GameLoader> loader = Services::Resolve<GameLoader>();
    WritePlayerFile(loader, R"({"level": 9, "resources": {"c": 11}})");
    Services::Resolve<Login::ILogin>()->RestartEvent.Raise();
    EXPECT_EQ(PlayerFile(loader), "");
    // What the old account's game still saves before the restart does not reach the device either.
    loader->OnAutoSync();
    EXPECT_EQ(PlayerFile(loader), "");

    // The other account's state is taken as the server has it, and is then the device's.
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22}})"));
    EXPECT_EQ(Coins(), 22);
    EXPECT_NE(PlayerFile(loader), "");
}

TEST_F(GameLoaderTest, AWonLevelWaitingForItsContinueIsKeptOnTheDeviceOnlyAndOnlyOnce) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22, "s": 2}})"));
    const auto saved = [&] { return JsonAttrParser().ParseString(PlayerFile(loader))->AsDic(); };
    const auto savedAmount = [&](const char* key) {
        return saved()->Get("resources")->AsDic()->GetValue(key)->ToInt();
    };

    loader->KeepWonLevel(4, ResourcePool{{"c", 40}, {"s", 1}});
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 4);
    EXPECT_EQ(savedAmount("c"), 62);
    // What goes to the backend is the running model; the device goes on keeping the win on top of it.
    Player()->Resources->Add("c", 5);
    const Ref<Attr> sent = loader->OnAutoSync();
    EXPECT_EQ(sent->AsDic()->GetValue("level")->ToInt(), 3);
    EXPECT_EQ(sent->AsDic()->Get("resources")->AsDic()->GetValue("c")->ToInt(), 27);
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 4);
    EXPECT_EQ(savedAmount("c"), 67);
    EXPECT_EQ(savedAmount("s"), 3);
    EXPECT_EQ(Coins(), 27);

    // The next start takes the device's copy, and later saves add nothing more to it.
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22, "s": 2}})"));
    EXPECT_EQ(Player()->Level, 4);
    EXPECT_EQ(Coins(), 67);
    loader->OnAutoSync();
    EXPECT_EQ(savedAmount("c"), 67);

    // Once paid into the model, the win is no longer added to what the device keeps.
    loader->KeepWonLevel(5, ResourcePool{{"c", 10}, {"s", 1}});
    Player()->Level = 5;
    Player()->Resources->Add("c", 10);
    loader->ForgetWonLevel();
    loader->OnAutoSync();
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 5);
    EXPECT_EQ(savedAmount("c"), 77);
}

TEST_F(GameLoaderTest, AKeptWinIsAFinishedLevelOnTheDeviceAndAWinGivenUpLeavesItAtOnce) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 3, "resources": {"c": 22, "s": 2},
                           "lives": {"nextLifeTimestamp": 0, "playingLevel": true}})"));
    const auto saved = [&] { return JsonAttrParser().ParseString(PlayerFile(loader))->AsDic(); };
    const auto savedPlaying = [&] { return saved()->Get("lives")->AsDic()->GetValue("playingLevel")->ToBool(); };
    ASSERT_TRUE(Player()->Lives->PlayingLevel);

    // Kept from the moment the goals are met, while the running level still counts as being played; a start from the
    // device's copy must not take it for a level that the game quit in the middle of.
    loader->KeepWonLevel(4, ResourcePool{{"c", 30}, {"s", 1}});
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 4);
    EXPECT_FALSE(savedPlaying());
    EXPECT_TRUE(loader->OnAutoSync()->AsDic()->Get("lives")->AsDic()->GetValue("playingLevel")->ToBool());
    // The pieces that go off in the bonus add to what it pays.
    loader->KeepWonLevel(4, ResourcePool{{"c", 45}, {"s", 1}});
    EXPECT_EQ(saved()->Get("resources")->AsDic()->GetValue("c")->ToInt(), 67);

    // Given up unpaid, the win leaves the device's copy with no further save.
    loader->ForgetWonLevel();
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 3);
    EXPECT_EQ(saved()->Get("resources")->AsDic()->GetValue("c")->ToInt(), 22);
    EXPECT_TRUE(savedPlaying());
}

TEST_F(GameLoaderTest, AWonLevelsEndIsHeldOnTheDeviceFromItsGoalsUntilTheBackendHasIt) {
    const Ref<GameLoader> loader = LoaderFor(false);
    const std::string server = R"({"level": 3, "level_attempts": 4, "level_streak": -2, "resources": {"c": 22}})";
    loader->Load(Answer(server));
    const auto saved = [&] { return JsonAttrParser().ParseString(PlayerFile(loader))->AsDic(); };
    const auto held = [&] { return JsonAttrSerializer().SerializeString(saved()->Get("unsent_level_ends")); };
    const auto report = [](const char* attempt, int moves) {
        return AttrDic::Of({{"level", AttrDic::Of({{"uid", attempt}, {"id", 4}, {"moves_left", moves}})}});
    };
    const auto keep = [&] {
        loader->KeepWonLevel(4, ResourcePool{{"c", 30}},
                             GameLoader::LevelEnd{.attempts = 1, .streak = 1, .report = report("u4", 7)});
    };

    // From the goals on, the device's copy holds what the level's end does, and only it.
    keep();
    EXPECT_EQ(saved()->GetValue("level_attempts")->ToInt(), 1);
    EXPECT_EQ(saved()->GetValue("level_streak")->ToInt(), 1);
    EXPECT_EQ(held(), R"([{"level":{"uid":"u4","id":4,"moves_left":7}}])");
    const Ref<AttrDic> sent = loader->OnAutoSync()->AsDic();
    EXPECT_EQ(sent->GetValue("level_attempts")->ToInt(), 4);
    EXPECT_FALSE(sent->ContainsKey("unsent_level_ends"));
    // Recorded, the books are the model's, and the report that went out is held in place of the first.
    loader->LevelEndRecorded(report("u4", 6));
    EXPECT_EQ(saved()->GetValue("level_attempts")->ToInt(), 4);
    EXPECT_EQ(held(), R"([{"level":{"uid":"u4","id":4,"moves_left":6}}])");
    EXPECT_EQ(saved()->GetValue("level")->ToInt(), 4);
    loader->LevelEndSent("u4");
    EXPECT_FALSE(saved()->ContainsKey("unsent_level_ends"));

    // Stopped before the record: the next start counts the win's books and has the report to send, which the copy
    // holds until the backend has had it.
    keep();
    loader->Load(Answer(server));
    EXPECT_EQ(Player()->LevelAttempts, 1);
    EXPECT_EQ(Player()->LevelStreak, 1);
    ASSERT_EQ(loader->UnsentLevelEnds().size(), 1u);
    EXPECT_EQ(*loader->UnsentLevelEnds().front(), *report("u4", 7));
    loader->OnAutoSync();
    EXPECT_EQ(held(), R"([{"level":{"uid":"u4","id":4,"moves_left":7}}])");
    loader->LevelEndSent("u3");
    EXPECT_EQ(loader->UnsentLevelEnds().size(), 1u);
    loader->LevelEndSent("u4");
    EXPECT_TRUE(loader->UnsentLevelEnds().empty());
    EXPECT_FALSE(saved()->ContainsKey("unsent_level_ends"));
    loader->Load(Answer(server));
    EXPECT_TRUE(loader->UnsentLevelEnds().empty());
}

TEST_F(GameLoaderTest, ReportsThatNeverReachTheBackendAreHeldForTheLastLevelsOnly) {
    const Ref<GameLoader> loader = LoaderFor(false);
    loader->Load(Answer(R"({"level": 3})"));
    for (int level = 1; level <= 10; ++level) {
        loader->LevelEndRecorded(AttrDic::Of({{"level", AttrDic::Of({{"uid", std::to_string(level)}})}}));
    }
    const Ref<AttrList> held =
        JsonAttrParser().ParseString(PlayerFile(loader))->AsDic()->Get("unsent_level_ends")->AsList();
    ASSERT_EQ(static_cast<std::size_t>(held->Count()), GameLoader::kMostUnsentLevelEnds);
    EXPECT_EQ(held->Get(0)->AsDic()->Get("level")->AsDic()->GetValue("uid")->ToString(), "3");

    // The server's copy, when it wins, has none.
    loader->Load(Answer(R"({"level": 5})"));
    EXPECT_TRUE(loader->UnsentLevelEnds().empty());
}

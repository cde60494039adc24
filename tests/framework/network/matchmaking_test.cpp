/*
 * Tests the match record, the delegate handling of matchmaking clients, and the placeholder client
 * and server that answer without any service. A listener writes every callback as a line into a
 * journal owned by the test, and the test compares that journal after each trigger. Callbacks run
 * inside the call that causes them, so entries are there as soon as it returns.
 */
#include "framework/data/attributes/attr.h"
#include "framework/network/matchmaking/match.h"
#include "framework/network/matchmaking/matchmaking.h"

#include <gtest/gtest.h>

using namespace Tessaro::Matchmaking;
using namespace Tessaro::Attributes;
using Velder::Make;
using Velder::Ref;
using Journal = std::vector<std::string>;

namespace {

// Serves as delegate for clients and servers alike. Several listeners write to one journal, which
// shows the order in which they are called; the journal is held by reference and must outlive
// them.
class Listener final : public Velder::Object, public IMatchmakingClientDelegate, public IMatchmakingServerDelegate {
public:
    Listener(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

    void OnStart() override { Log("start"); }
    void OnWaiting(int waitTime) override { Log("waiting " + std::to_string(waitTime)); }
    void OnMatched(const Ref<Match>& match) override {
        Log("matched " + match->Id);
        // Runs after the entry is logged, so a test can change the delegate list while a trigger
        // is still going through it.
        if (onMatched) {
            onMatched();
        }
    }
    void OnStopped(bool successful) override { Log(successful ? "stopped" : "stopped early"); }
    void OnError(const Tessaro::Base::Error& err) override { Log("error " + std::to_string(err.Code)); }
    void OnMatchInfoReceived(const std::vector<std::uint8_t>& matchInfo) override {
        // The closing semicolon makes empty info visible as "info ;".
        Log("info " + std::string(matchInfo.begin(), matchInfo.end()) + ";");
    }
    void OnResultsReceived(const Ref<AttrDic>& /*result*/) override { Log("results"); }

    std::function<void()> onMatched;

private:
    void Log(const std::string& text) { _journal.push_back(_name + " " + text); }

    std::string _name;
    Journal& _journal;
};

/// Exposes the triggers, as a real matchmaking client would use them.
class ScriptedClient final : public BaseMatchmakingClient {
public:
    using BaseMatchmakingClient::TriggerOnError;
    using BaseMatchmakingClient::TriggerOnMatched;
    using BaseMatchmakingClient::TriggerOnWaiting;
};

TEST(Matchmaking, AMatchReadsAndWritesItsAttributeForm) {
    const auto source = AttrDic::Of({{"match_id", 42},
                                     {"token", "t"},
                                     {"game_info", AttrDic::Of({{"level", 3}})},
                                     {"server", AttrDic::Of({{"address", "127.0.0.1"}})}});
    const Ref<Match> match = Match::Parse(source);
    // The number 42 is read as text, and the "token" key fills PlayerId.
    EXPECT_EQ(match->Id, "42");
    EXPECT_EQ(match->PlayerId, "t");
    EXPECT_FALSE(match->Running);
    EXPECT_EQ(match->Info()->AsDic()->GetValue("level")->ToInt(), 3);

    match->Running = true;
    const Ref<AttrDic> written = match->ToAttr();
    // Running was set just before, yet it has no key here: it is not part of the attribute form.
    EXPECT_EQ(written->Keys(), (std::vector<std::string>{"match_id", "token", "game_info", "server"}));
    EXPECT_EQ(written->GetValue("match_id")->ToString(), "42");
    EXPECT_TRUE(Attr::AreEqual(written->Get("server"), source->Get("server")));
    // The seat's token is secret: the text shows a digest of it.
    const std::string text = match->ToString();
    // The first 19 characters end right after "PlayerId=", just before the digest.
    EXPECT_EQ(text.substr(0, 19), "[Match:42\nPlayerId=");
    // Searching with the trailing space avoids a false alarm when the digest merely begins with
    // the letter t.
    EXPECT_EQ(text.find("PlayerId=t "), std::string::npos) << text;
    EXPECT_NE(text.find("Running=True"), std::string::npos) << text;

    // Missing keys give empty texts and empty attributes, not a failure.
    const Ref<Match> bare = Match::Parse(Make<AttrDic>());
    EXPECT_EQ(bare->Id, "");
    EXPECT_TRUE(Attr::IsNullOrEmpty(bare->ServerInfo));
}

TEST(Matchmaking, DelegateChangesInsideACallbackTakeEffectAtTheNextTrigger) {
    Journal journal;
    ScriptedClient client;
    const auto a = Make<Listener>("a", journal);
    const auto b = Make<Listener>("b", journal);
    const auto late = Make<Listener>("late", journal);
    const auto never = Make<Listener>("never", journal);
    client.AddDelegate(a);
    client.AddDelegate(b);
    client.AddDelegate(never);
    // Removed before anything is triggered, so this listener must not appear in any journal.
    client.RemoveDelegate(never);
    // Changes the list from inside the callback: the running listener leaves and another joins.
    a->onMatched = [&] {
        client.RemoveDelegate(a);
        client.AddDelegate(late);
    };
    client.Start();
    EXPECT_EQ(journal, (Journal{"a start", "b start"}));
    journal.clear();

    auto match = Make<Match>();
    match->Id = "m";
    client.TriggerOnMatched(match);
    // The trigger under way still reaches the second listener and does not yet call the one just
    // added.
    EXPECT_EQ(journal, (Journal{"a matched m", "b matched m"}));
    journal.clear();
    client.TriggerOnWaiting(5);
    // From this trigger on, the removed listener is gone and the new one comes last.
    EXPECT_EQ(journal, (Journal{"b waiting 5", "late waiting 5"}));
    journal.clear();

    // Absent matches and errors call nobody.
    client.TriggerOnMatched(nullptr);
    client.TriggerOnError(std::nullopt);
    EXPECT_TRUE(journal.empty());
    client.TriggerOnError(Tessaro::Base::Error(MatchmakingClientErrorCode::Timeout));
    client.Stop();
    // The timeout is logged as its numeric code, 301. A plain Stop counts as successful, so the
    // entry is "stopped", not "stopped early".
    EXPECT_EQ(journal, (Journal{"b error 301", "late error 301", "b stopped", "late stopped"}));
}

TEST(Matchmaking, ThePlaceholdersAnswerAtOnce) {
    Journal journal;
    const auto listener = Make<Listener>("l", journal);
    EmptyMatchmakingClient client;
    client.AddDelegate(listener);
    client.Start();
    // Starting reports a match at once, with no "start" entry before it. The match has an empty
    // id, so the text ends after the space.
    EXPECT_EQ(journal, (Journal{"l matched "}));
    journal.clear();

    EmptyMatchmakingServer empty;
    EmptyMatchmakingServer fixed(R"({"players":2})");
    empty.AddDelegate(listener);
    fixed.AddDelegate(listener);
    // Loading answers through the delegate before it returns: one server gives empty info, the
    // other the text it was constructed with.
    empty.LoadInfo("m", {"p"});
    fixed.LoadInfo("m", {});
    // Accepted without calling the delegate, so the journal holds only the two info entries.
    fixed.NotifyResults("m", Make<AttrDic>(), Make<AttrDic>());
    EXPECT_EQ(journal, (Journal{"l info ;", R"(l info {"players":2};)"}));
    EXPECT_TRUE(fixed.Enabled());
    fixed.SetVersion("2");
    // Setting a version has no effect on the placeholder.
    EXPECT_EQ(fixed.Version(), "");
    EXPECT_FALSE(fixed.ClientsVersions());

    journal.clear();
    fixed.Dispose();
    // After disposal the server no longer calls its delegates, so loading leaves no entry.
    fixed.LoadInfo("m", {});
    EXPECT_TRUE(journal.empty());
}

} // namespace

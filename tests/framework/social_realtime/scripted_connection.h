/*
 * Lets a test act as the realtime server without a network. Managers under test send through Call
 * and Publish, which only record the request and its handler; no handler runs until the test uses
 * one. In the other direction, Services and Notify raise the connection's events for whoever
 * listens. Login and Player give the managers an identity to work with.
 */
#pragma once

#include "framework/backend/login/i_login_data.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/i_connection_manager.h"
#include "framework/social/realtime/players/i_player_data.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace SocialTests {

// Fixed once built: a test that needs another name or level puts a new object into the
// connection's Player.
class GamePlayer final : public Tessaro::SocialFramework::IPlayerData {
public:
    GamePlayer(std::string id, std::string name, int level)
        : _id(std::move(id)), _name(std::move(name)), _level(level) {}
    std::string Id() const override { return _id; }
    std::string Name() const override { return _name; }
    int Level() const override { return _level; }

private:
    std::string _id;
    std::string _name;
    int _level;
};

/// A login that knows only who the player is.
class FixedLogin final : public Velder::Object, public Tessaro::Login::ILoginData {
public:
    explicit FixedLogin(std::uint64_t userId) : Id(userId) {}

    Velder::Ref<Tessaro::Login::LocalUser> User() const override { return nullptr; }
    // Returned by reference, so the empty list has to live in a member and not in a temporary.
    const std::vector<Velder::Ref<Tessaro::Login::User>>& Friends() const override { return _friends; }
    std::uint64_t UserId() override { return Id; }
    std::string SecurityToken() override { return "token"; }
    std::string SessionId() const override { return {}; }
    std::string PrivilegeToken() const override { return {}; }
    Velder::Ref<Tessaro::Login::GenericData> Data() const override { return nullptr; }
    std::string BaseUrl() const override { return {}; }
    bool IsReadOnly() const override { return false; }
    void SetupHttpRequest(const Velder::Ref<Tessaro::Network::HttpRequest>&, const std::string&) override {}

    // Open to tests: a new value shows in the next UserId call.
    std::uint64_t Id;

private:
    std::vector<Velder::Ref<Tessaro::Login::User>> _friends;
};

class ScriptedRequest final : public Tessaro::Realtime::WAMPRequest {
public:
    // Only sets the flag. The recorded call stays in the connection's list with its handler, so a
    // test can still answer a request that its sender has given up.
    void Dispose() override { Disposed = true; }
    bool Disposed = false;
};

/// Plays the server for the social managers: it keeps every call and publication for the test to answer, and lets it
/// deliver services and notifications as the connection would.
class ScriptedConnection final : public Tessaro::Realtime::IConnectionManager {
public:
    // Keeps the keyword arguments only; positional ones are dropped in Call, so a test cannot
    // check them here.
    struct SentCall {
        std::string Procedure;
        Velder::Ref<Tessaro::Attributes::AttrDic> Kwargs;
        Tessaro::Realtime::HandlerCall Handler;
    };
    struct SentPublication {
        std::string Topic;
        Velder::Ref<Tessaro::Attributes::AttrDic> Kwargs;
        Tessaro::Realtime::OnPublished Handler;
    };

    Velder::Ref<Tessaro::Login::ILoginData> LoginData() const override { return Login; }
    Velder::Ref<Tessaro::SocialFramework::IPlayerData> PlayerData() const override { return Player; }

    // Records the pair and does no routing: Notify raises its event for whatever topic it is
    // given, whether or not that topic is in this list.
    void AutosubscribeToTopic(const std::string& topic, const Tessaro::Realtime::Subscription& subscription) override {
        AutoSubscribed.emplace_back(topic, subscription);
    }
    Velder::Ref<Tessaro::Realtime::WAMPRequest> Publish(const std::string& topic,
                                                        const Velder::Ref<Tessaro::Attributes::AttrList>&,
                                                        const Velder::Ref<Tessaro::Attributes::AttrDic>& kwargs,
                                                        Tessaro::Realtime::OnPublished onComplete) override {
        Publications.push_back({topic, kwargs, onComplete});
        // The handle goes to the sender alone and is not stored with the publication, so Disposed
        // can be read only through the sender's reference.
        return Velder::Make<ScriptedRequest>();
    }
    Velder::Ref<Tessaro::Realtime::WAMPRequest> Call(const std::string& procedure,
                                                     const Velder::Ref<Tessaro::Attributes::AttrList>&,
                                                     const Velder::Ref<Tessaro::Attributes::AttrDic>& kwargs,
                                                     Tessaro::Realtime::HandlerCall onResult) override {
        // Added at the back, so the front is the oldest call and the order is the order of
        // sending.
        Calls.push_back({procedure, kwargs, onResult});
        return Velder::Make<ScriptedRequest>();
    }

    /// Answers the oldest open call with {"result": result}, plus any further keys.
    void Answer(const Velder::Ref<Tessaro::Attributes::AttrDic>& result = nullptr,
                const Velder::Ref<Tessaro::Attributes::AttrDic>& more = nullptr);
    void Fail(int code, const std::string& message);
    SentCall TakeCall();
    void Services(const Velder::Ref<Tessaro::Attributes::AttrDic>& services) { OnProcessServices.Raise(services); }
    // The topic comes last here so that it can have a default, while the event takes it before the
    // payload.
    void Notify(int type, const Velder::Ref<Tessaro::Attributes::AttrDic>& payload,
                const std::string& topic = "notification") {
        OnNotificationReceived.Raise(type, topic, payload);
    }

    // The numeric id here and the text id of Player below name the same person; change them
    // together.
    Velder::Ref<FixedLogin> Login = Velder::Make<FixedLogin>(42);
    Velder::Ref<GamePlayer> Player = Velder::Make<GamePlayer>("42", "Mira", 7);
    std::deque<SentCall> Calls;
    std::vector<SentPublication> Publications;
    std::vector<std::pair<std::string, Tessaro::Realtime::Subscription>> AutoSubscribed;
};

} // namespace SocialTests

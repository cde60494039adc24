/*
 * Checks the records that a login works with, without a server: user identity, copying and
 * parsing, the general data of an answer, and the runner for chains of steps. Users are built
 * directly or read from JSON through UserForms. GenericData is loaded once from a parsed tree and
 * once from a stream, to pin down where the two ways of reading differ. The tests share no state.
 */
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/users/step_chain.h"
#include "framework/backend/login/users/user_forms.h"
#include "framework/data/json/json_stream_reader.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro::Attributes;
using Testing::JsonValue;

namespace Tessaro::Login {
namespace {

TEST(UserTest, UsersAreEqualByIdOrByASharedAccount) {
    const User nobody;
    // A user without an id or accounts equals nobody, itself included, so Equals is not reflexive.
    EXPECT_FALSE(nobody.Equals(nobody));
    EXPECT_TRUE(User(5).Equals(User(5)));
    EXPECT_TRUE(User(5, {{"123", "fb"}}).Equals(User(7, {{"123", "fb"}})));
    // The account id alone is not enough; the provider has to match too.
    EXPECT_FALSE(User(5, {{"123", "fb"}}).Equals(User(7, {{"123", "gc"}})));
    // An account without an id matches any id of the same provider. The zero ids do not make these
    // two equal, as the first check shows.
    EXPECT_TRUE(User(0, {{std::nullopt, "fb"}}).Equals(User(0, {{"any", "fb"}})));
}

TEST(UserTest, EqualUsersMayHashApartAndTheTextOfThePlayerHidesTheSession) {
    // 2^32 + 5 is 4294967301, whose upper half is dropped, leaving 5.
    EXPECT_EQ(User((std::uint64_t{1} << 32) + 5).GetHashCode(), 5) << "the id's low 32 bits";
    // These two users are equal through their shared account, yet hash differently, so a hash
    // container may fail to find one by the other.
    EXPECT_NE(User(5, {{"123", "fb"}}).GetHashCode(), User(7, {{"123", "fb"}}).GetHashCode());

    LocalUser player(5, "s3cr3t-session", {{"123", "fb"}});
    player.AddName("Ana", "fb");
    const std::string text = player.ToString();
    EXPECT_TRUE(text.starts_with("[User: Id=5, Names=Ana, PhotoPaths=, Links=[UserMapping: Id=123, Provider=fb]"))
        << text;
    EXPECT_NE(text.find("TempId=" + player.TempId + "] // [LocalUser: SessionId="), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << "the session id stays out of logs";
}

TEST(UserTest, ACopySharesOnlyTheNamesAndCombiningSharesNothing) {
    const LocalUser original(5, "session");
    LocalUser copy(original);
    // The empty name must not become the user's name, although it is added first.
    copy.AddName("", "gc");
    copy.AddName("Ana", "fb");
    EXPECT_TRUE(copy.AddLink("1", "fb"));
    EXPECT_FALSE(copy.AddLink("1", "fb"));
    // The name added to the copy appears in the original, while the link does not.
    EXPECT_EQ(original.Name(), "Ana");
    EXPECT_TRUE(original.Links.empty());

    User blank;
    EXPECT_TRUE(blank.Combine(copy));
    // The original's names already arrived through the copy, so there is nothing new to take and
    // Combine returns false.
    EXPECT_FALSE(blank.Combine(original));
    blank.AddName("Bo", "fb");
    EXPECT_EQ(copy.Name(), "Ana");
    EXPECT_EQ(blank.TempId, original.TempId);
}

TEST(UserTest, AUserNeedsAnIdAndTakesItsAccountsInEitherForm) {
    // A missing, zero or non-numeric id, and a value that is not an object, all yield no user.
    for (const char* json : {"{}", R"({"user_id":0})", R"({"user_id":"abc"})", "3"}) {
        EXPECT_FALSE(UserForms::ReadUser(JsonValue(json))) << json;
    }
    const std::vector<UserMapping> links{{"1", "fb"}};
    // The object form maps provider to id, and the number 1 becomes the text "1".
    EXPECT_EQ(UserForms::ReadUser(JsonValue(R"({"user_id":5,"linked_accounts":{"fb":1}})"))->Links, links);
    EXPECT_EQ(
        UserForms::ReadUser(JsonValue(R"({"user_id":5,"linked_accounts":[{"provider_type":"fb","external_id":"1"}]})"))
            ->Links,
        links);
    // Accounts of the wrong type are dropped without rejecting the user.
    EXPECT_TRUE(UserForms::ReadUser(JsonValue(R"({"user_id":5,"linked_accounts":3})"))->Links.empty());
}

TEST(GenericDataTest, TreeAndStreamDifferOnlyOverUpgradesAndMissingKeys) {
    constexpr std::string_view Json = R"({"forced_upgrade":{"message":"must"},"suggested_upgrade":{"x":{"y":[1]}},
        "maintenance_data":3,"social":{},"active_match":{"id":1},"store":"shop","cheat":true})";
    GenericData tree;
    tree.Load(JsonValue(Json));
    GenericData stream;
    JsonStreamReader reader(Json);
    // Moves the reader onto the opening brace, where Load expects to start.
    reader.Read();
    stream.Load(reader);

    EXPECT_TRUE(tree.ForcedUpgradeRequired());
    EXPECT_EQ(tree.Upgrade->Version, "");
    EXPECT_TRUE(tree.Social->WebSocketUrls);
    EXPECT_TRUE(tree.MatchData);
    // With both upgrades present, the tree reports the forced one and the stream the suggested
    // one, which comes later in the text.
    EXPECT_EQ(stream.Upgrade->Type, UpgradeType::Suggested);
    EXPECT_FALSE(stream.Upgrade->Version);
    EXPECT_FALSE(stream.Social->WebSocketUrls);
    EXPECT_FALSE(stream.MatchData);
    // Nothing is left to read, so Load consumed the whole object, including the values it has no
    // use for.
    EXPECT_FALSE(reader.Read());
    for (const GenericData* data : {&tree, &stream}) {
        EXPECT_FALSE(data->Maintenance.value().Title);
        EXPECT_EQ(data->StoreUrl, "shop");
        EXPECT_TRUE(data->Cheat);
    }

    // Loading again into the same object resets the upgrade but keeps the earlier maintenance
    // data.
    tree.Load(JsonValue(R"({"social":{"websocket_endpoints":["a","b"]}})"));
    EXPECT_EQ(tree.Upgrade->Type, UpgradeType::None);
    EXPECT_TRUE(tree.Maintenance);
    EXPECT_EQ(tree.Social->WebSocketUrls, (std::vector<std::string>{"a", "b"}));
}

TEST(StepChainTest, ManyStepsThatEndAtOnceDoNotOverflowTheStack) {
    const Object owner;
    int finished = 0;
    StepChain::Run(
        200'000, StepChain::OnError::GoOn,
        [](std::size_t index, const Base::ErrorDelegate& done) { done(Base::Error(static_cast<int>(index))); },
        {&owner, [&](const Base::Error& last) { finished += last.Code; }});
    EXPECT_EQ(finished, 199'999);
}

} // namespace
} // namespace Tessaro::Login

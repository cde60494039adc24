/*
 * Turns JSON replies into alliances, players, rankings and search results, writes some of them
 * back, and compares the outcome with fixed expectations. The fixture gives one player factory
 * three component factories and hands it to the alliance factory, so the alliances under test get
 * their members and candidates through the same component parsing that the player tests call
 * directly. Tests then read the components off the players, or change an alliance by player id and
 * look at its lists and score again. No connection is involved; replies are literals parsed in
 * place.
 */
#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/alliances/alliance_data_factory.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/alliances/rank_manager.h"

#include "support/json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tessaro::SocialFramework;
using Tessaro::Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

namespace {

using Testing::Json;

// Wires the two factories together. The members have default initialisers, so both factories
// already exist when the constructor body fills them.
struct AllianceDataTest : testing::Test {
    AllianceDataTest() {
        players->AddFactory(Make<AlliancePlayerBasicFactory>());
        players->AddFactory(Make<AlliancePlayerPrivateFactory>());
        players->AddFactory(Make<AllianceJoinRequestComponentFactory>());
        // Members and candidates are players too, so the component factories have to be registered
        // on the player factory that the alliance factory uses; the tests read those components
        // from the alliance's lists.
        factory->PlayerFactory = players;
        factory->Ranks = Make<DefaultRankManager>();
    }

    // Reduces a player list to its ids, so that order and content are checked in one comparison.
    static std::vector<std::string> Ids(const Alliance::PlayerList& list) {
        std::vector<std::string> ids;
        for (const auto& player : list) {
            ids.push_back(player->Uid());
        }
        return ids;
    }

    Ref<SocialPlayerFactory> players = Make<SocialPlayerFactory>();
    Ref<AllianceDataFactory> factory = Make<AllianceDataFactory>();
};

} // namespace

// Member order is the delicate part here. The reply lists 3, 1, 2 with scores 50, 10, 10 and the
// alliance gives 2, 1, 3, so lower scores come first and the two tens do not keep their reply
// order.
TEST_F(AllianceDataTest, AnInfoReplyGivesMembersInOrderWithTheirRanksAndCandidatesWithTheDefaultRank) {
    const auto alliance = factory->CreateAlliance("a1", Json(R"({
        "alliance_info": {"name": "Embers", "description": "d", "welcome_message": "hi", "minLevel": 5,
                          "allianceType": 1},
        "members": [{"id": "3", "name": "Cy", "score": 50, "alliance": {"role": 0}},
                    {"id": "1", "name": "Bo", "score": 10, "alliance": {"role": 1}},
                    {"id": "2", "name": "Al", "score": 10}],
        "candidates": [{"id": "9", "name": "Zed", "alliance": {"role": 0}}]})"));

    EXPECT_EQ(alliance->Id, "a1");
    // The reply has no avatarId, and the avatar comes out as the value of allianceType, 1.
    EXPECT_EQ(alliance->Avatar, 1);
    EXPECT_EQ(alliance->Requirement, 5);
    EXPECT_EQ(Ids(alliance->GetMembers()), (std::vector<std::string>{"2", "1", "3"}));
    // The score is the sum over the members, 50 + 10 + 10; the candidate adds nothing.
    EXPECT_EQ(alliance->Score(), 70);
    EXPECT_EQ(alliance->GetMembers()[2]->GetComponent<AlliancePlayerBasic>()->Rank, 0);
    // This component describes the membership, so its name is that of the alliance and not the
    // player's own "Bo".
    EXPECT_EQ(alliance->GetMembers()[1]->GetComponent<AlliancePlayerBasic>()->Name, "Embers");
    const auto candidate = alliance->GetCandidate("9");
    // The candidate's role of 0 in the reply is not taken over: a candidate holds the default
    // rank, 2, until something changes it.
    EXPECT_EQ(candidate->GetComponent<AlliancePlayerBasic>()->Rank, 2);

    // An unknown id is ignored, and the real candidate stays in the list.
    alliance->AcceptCandidate("nobody");
    EXPECT_EQ(alliance->Candidates(), 1);
    alliance->AcceptCandidate("9");
    EXPECT_EQ(alliance->Candidates(), 0);
    // Player 9 came without a score and lands ahead of the members with 10, so accepting puts a
    // candidate in its sorted place and does not append it.
    EXPECT_EQ(Ids(alliance->GetMembers()), (std::vector<std::string>{"9", "2", "1", "3"}));
    EXPECT_EQ(alliance->GetMembers()[0], candidate);

    EXPECT_EQ(factory->CreateAlliance("a2", Json(R"({"alliance_info": {"avatarId": 0}})"))->Avatar, 0);
    // Scores near the top of the range add up to the largest score rather than wrapping round.
    const auto strong = factory->CreateAlliance("a3", Json(R"({"members": [
        {"id": "1", "score": 2000000000}, {"id": "2", "score": 2000000000}]})"));
    // The plain sum would be 4000000000, beyond the 2147483647 that a 32-bit int can hold.
    EXPECT_EQ(strong->Score(), std::numeric_limits<int>::max());
    // An empty dictionary gives an alliance without members instead of an error.
    EXPECT_EQ(factory->CreateAlliance("a3", Make<AttrDic>())->Members(), 0);
}

// The first player carries both forms with different values, id "a" against "flat" and role 1
// against memberType 2, so the expectations show which form wins.
TEST_F(AllianceDataTest, PlayersReadTheirMembershipFromTheAllianceSectionOrElseFromFlatKeys) {
    const auto nested = players->CreateSocialPlayer(
        Json(R"({"id": "1", "alliance": {"id": "a", "name": "N", "avatar": 4, "role": 1, "total_members": 9,
                 "join_ts": 1700000000123, "requests": ["x", "y"]}, "memberType": 2, "allianceId": "flat"})"));
    const auto basic = nested->GetComponent<AlliancePlayerBasic>();
    EXPECT_EQ(basic->Id, "a");
    EXPECT_EQ(basic->Rank, 1);
    const auto own = nested->GetComponent<AlliancePlayerPrivate>();
    EXPECT_EQ(own->TotalMembers, 9);
    // This value does not fit in 32 bits; a narrower field would lose its upper part.
    EXPECT_EQ(own->JoinTimestamp, 1700000000123);
    EXPECT_TRUE(own->HasRequest("y"));

    // The alliance section is present but empty, which counts as no section: the flat keys are
    // read instead.
    const auto flat = players->CreateSocialPlayer(
        Json(R"({"alliance": {}, "memberType": 2, "allianceId": "f", "allianceAvatarId": 3, "allianceName": "Flat"})"));
    EXPECT_EQ(flat->GetComponent<AlliancePlayerBasic>()->Id, "f");
    EXPECT_EQ(flat->GetComponent<AlliancePlayerBasic>()->Rank, 2);
    EXPECT_EQ(flat->GetComponent<AlliancePlayerBasic>()->Name, "Flat");

    // Writing and reading again must give the same text, so a field that ToString prints cannot
    // get lost on the way unnoticed.
    const auto written = players->SerializeSocialPlayer(nested);
    const auto again = players->CreateSocialPlayer(written);
    EXPECT_EQ(again->ToString(), nested->ToString());
}

// With the default bound of 20 the queue settles at 21 entries. Adding a1 to a22 therefore pushes
// out a1 alone, and a2 becomes the oldest.
TEST_F(AllianceDataTest, TheRequestQueueKeepsOneMoreThanItsBound) {
    AlliancePlayerPrivate own;
    for (int i = 1; i <= 22; ++i) {
        own.AddRequest("a" + std::to_string(i));
    }
    EXPECT_EQ(own.GetRequests().size(), 21u);
    EXPECT_EQ(own.GetRequests().front(), "a2");
    // ClearInfo leaves the pending requests in place; emptying them takes ClearRequests.
    own.ClearInfo();
    EXPECT_EQ(own.GetRequests().size(), 21u);
}

TEST_F(AllianceDataTest, WritingAnAllianceSendsEverythingSetOrOnlyWhatAnEditChanges) {
    const auto alliance = Make<Alliance>();
    alliance->Name = "Embers";
    // A requirement of -1 counts as not set and is missing from the keys below, whereas the empty
    // description and welcome message are still written.
    alliance->Requirement = -1;
    alliance->Avatar = 3;
    const auto created = factory->SerializeAlliance(alliance);
    EXPECT_EQ(created->Keys(), (std::vector<std::string>{"name", "description", "welcome_message", "type", "avatar"}));

    // Starting from a copy makes the avatar the one difference, so another key in the result would
    // mean an unchanged field was sent.
    const auto edited = Make<Alliance>(*alliance);
    edited->Avatar = 5;
    const auto diff = factory->SerializeAlliance(alliance, edited);
    EXPECT_EQ(diff->Keys(), std::vector<std::string>{"avatar"});
    EXPECT_EQ(diff->GetValue("avatar")->ToInt(), 5);
}

// The ranking keys are "7" and then "3", and the list starts with the entry of "7": position in
// the reply counts, not the number in the key.
TEST_F(AllianceDataTest, RankingsAndSearchesKeepReplyOrder) {
    const auto ranking = factory->CreateRankingData(Json(R"({"ranking": {"7": {"id": "b", "score": 9},
        "3": {"id": "a", "member_count": 4, "minPowerToJoin": 20, "newAlliance": true}}, "monster_power": 11})"));
    ASSERT_EQ(ranking->GetList().size(), 2u);
    EXPECT_EQ(ranking->GetList()[0]->Id, "b");
    EXPECT_EQ(ranking->GetList()[1]->Members, 4);
    EXPECT_EQ(ranking->GetList()[1]->Requirement, 20);
    EXPECT_TRUE(ranking->GetList()[1]->IsNewAlliance);
    EXPECT_EQ(ranking->Score, 11);
    // Without a "me" section there is no entry for the player's own alliance, and the position
    // stays 0.
    EXPECT_FALSE(ranking->PlayerAllianceData);
    EXPECT_EQ(ranking->PlayerAlliancePosition, 0);

    const auto mine = factory->CreateRankingData(Json(R"({"me": {"id": "m", "rank": 12}})"));
    EXPECT_EQ(mine->PlayerAlliancePosition, 12);
    EXPECT_EQ(mine->PlayerAllianceData->Id, "m");

    const auto search = factory->CreateSearchResultData(Json(R"({"search": [{"id": "x"}, {"id": "y"}]})"));
    EXPECT_EQ(search->Count(), 2);
    EXPECT_EQ(search->GetEnumeratorAs<AllianceBasicData>()[1]->Id, "y");
}

// The edited alliance has no members and leaves the activity indicator and the new flag unset, so
// these must survive the update with the values from the reply.
TEST_F(AllianceDataTest, AnEditCopiesTheEditableFieldsAndTheListsChangeByPlayerId) {
    const auto alliance = factory->CreateAlliance("a1", Json(R"({
        "alliance_info": {"name": "Embers", "avatarId": 2, "activityIndicator": 3, "newAlliance": true},
        "members": [{"id": "1", "name": "Bo", "score": 10, "alliance": {"role": 2}}],
        "candidates": [{"id": "7", "name": "Cy"}, {"id": "8", "name": "Di"}]})"));
    const auto edited = Make<Alliance>();
    edited->Name = "Ashes";
    edited->Description = "warm";
    edited->Message = "hello";
    edited->Avatar = 5;
    edited->AccessType = 2;
    edited->Requirement = 40;
    factory->UpdateAllianceData(alliance, edited);
    EXPECT_EQ(alliance->Name, "Ashes");
    EXPECT_EQ(alliance->Message, "hello");
    EXPECT_EQ(alliance->Avatar, 5);
    EXPECT_EQ(alliance->Requirement, 40);
    EXPECT_EQ(alliance->ActivityIndicator, 3);
    EXPECT_TRUE(alliance->IsNewAlliance);
    EXPECT_EQ(alliance->Members(), 1);

    // The summary is computed from the lists: one member with 10 points gives the score, and the
    // two candidates are reduced to their number.
    const auto summary = factory->CreateBasicData(alliance);
    EXPECT_EQ(summary->Name, "Ashes");
    EXPECT_EQ(summary->Score, 10);
    EXPECT_EQ(summary->Candidates, 2);

    alliance->SetMemberRank("1", 1);
    EXPECT_EQ(alliance->GetMembers()[0]->GetComponent<AlliancePlayerBasic>()->Rank, 1);
    // Clearing this local list must not reach the alliance, which still knows candidate 8
    // afterwards.
    Alliance::PlayerList copy = alliance->GetCandidatesList();
    copy.clear();
    EXPECT_TRUE(alliance->HasCandidate("8"));
    alliance->RemoveCandidate("8");
    alliance->RemoveCandidate("nobody");
    EXPECT_EQ(Ids(alliance->GetCandidates()), std::vector<std::string>{"7"});
    alliance->RemoveAllCandidates();
    EXPECT_EQ(alliance->Candidates(), 0);
    alliance->RemoveMember("1");
    EXPECT_FALSE(alliance->HasMember("1"));
    // The score follows the member list, so removing the last member brings it back to 0.
    EXPECT_EQ(alliance->Score(), 0);

    const auto search = Make<AlliancesSearch>();
    search->Filter = "emb";
    EXPECT_EQ(factory->SerializeSearchData(search)->GetValue("filter_name")->ToString(), "emb");
}

TEST_F(AllianceDataTest, APlayersMembershipWritesItsOwnSectionsAndDescribesItself) {
    const auto player = players->CreateSocialPlayer(Json(R"({"id": "1", "alliance_join_request": {"timestamp": "99"},
        "alliance": {"id": "a", "name": "N", "avatar": 4, "role": 1, "total_members": 9, "requests": ["x"]}})"));
    const auto own = player->GetComponent<AlliancePlayerPrivate>();
    own->IncreaseTotalMembers();
    own->IncreaseTotalMembers();
    own->DecreaseTotalMembers();
    // 9 from the reply, plus two, minus one.
    EXPECT_EQ(own->TotalMembers, 10);
    EXPECT_EQ(own->ToString(),
              "AlliancePrivateData:\n\tTotalMembers: 10\n\tJoinTimestamp: 0\n\tMaxRequests: 20\n\tRequests:\n\t\tx\n");
    EXPECT_EQ(player->GetComponent<AlliancePlayerBasic>()->ToString(),
              "AllianceBasicData:\n\tId: a\n\tName: N\n\tAvatar: 4\n\tRank: 1\n");
    EXPECT_EQ(player->GetComponent<AllianceJoinRequestComponent>()->ToString(),
              "AllianceJoinRequestComponent:\n\tTimestamp: 99\n");

    // The basic and the private component share the "alliance" section. Finding both role and
    // total_members there shows that neither component's writing replaces what the other wrote.
    const auto written = players->SerializeSocialPlayer(player);
    EXPECT_EQ(written->Get("alliance_join_request")->AsDic()->GetValue("timestamp")->ToString(), "99");
    EXPECT_EQ(written->Get("alliance")->AsDic()->GetValue("total_members")->ToInt(), 10);
    EXPECT_EQ(written->Get("alliance")->AsDic()->GetValue("role")->ToInt(), 1);

    const auto basic = player->GetComponent<AlliancePlayerBasic>();
    EXPECT_TRUE(basic->IsInAlliance());
    basic->ClearInfo();
    EXPECT_FALSE(basic->IsInAlliance());
    EXPECT_EQ(basic->Avatar, 0);
    // The basic component was cleared above, but the requests belong to the private one and need
    // their own call.
    own->ClearRequests();
    EXPECT_TRUE(own->GetRequests().empty());
}

/*
 * Turns the backend's dictionaries into alliances, rankings and search results, and turns an
 * edited alliance or a search back into a dictionary. Objects read from a reply are made by a
 * CreateCustom hook, filled with the base fields and then passed to a ParseCustom hook, so a
 * derived factory can return its own subtype and find it again when parsing. Ranking and search
 * entries all pass through the dictionary form of CreateBasicData. PlayerFactory and Ranks are
 * used without a null check and must be set before an alliance with players is read.
 */
#include "framework/social/realtime/alliances/alliance_data_factory.h"

#include "framework/data/attributes/attr.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/alliances/rank_manager.h"
#include "framework/social/realtime/players/social_player_factory.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

namespace {

// Stands for the base number when there is no base alliance. It differs from 0, so a new alliance
// still sends its zeros.
constexpr int NoValue = -1;
// Used only when the reply has no avatar key; an avatar sent as 0 stays 0.
constexpr int DefaultAvatar = 1;

} // namespace

Ref<AllianceBasicData> AllianceDataFactory::CreateCustomAllianceBasicData() {
    return Make<AllianceBasicData>();
}

Ref<Alliance> AllianceDataFactory::CreateCustomAlliance() {
    return Make<Alliance>();
}

Ref<AlliancesRanking> AllianceDataFactory::CreateCustomRanking() {
    return Make<AlliancesRanking>();
}

Ref<AlliancesSearchResult> AllianceDataFactory::CreateCustomSearchResult() {
    return Make<AlliancesSearchResult>();
}

// The counts and the score are worked out from the lists at this moment. Later changes to the
// alliance do not reach the summary.
Ref<AllianceBasicData> AllianceDataFactory::CreateBasicData(const Ref<Alliance>& alliance) {
    const Ref<AllianceBasicData> data = CreateCustomAllianceBasicData();
    data->Id = alliance->Id;
    data->Name = alliance->Name;
    data->Avatar = alliance->Avatar;
    data->AccessType = alliance->AccessType;
    data->Requirement = alliance->Requirement;
    data->ActivityIndicator = alliance->ActivityIndicator;
    data->IsNewAlliance = alliance->IsNewAlliance;
    data->Members = alliance->Members();
    data->Candidates = alliance->Candidates();
    data->Score = alliance->Score();
    ParseCustomAllianceBasicData(data, alliance);
    return data;
}

// Here the counts and the score are taken as sent, since a summary carries no player lists to work
// them out from.
Ref<AllianceBasicData> AllianceDataFactory::CreateBasicData(const Ref<AttrDic>& dic) {
    const Ref<AllianceBasicData> data = CreateCustomAllianceBasicData();
    data->Id = dic->GetValue("id")->ToString();
    data->Name = dic->GetValue("name")->ToString();
    data->Avatar = dic->GetValue("avatar")->ToInt();
    data->AccessType = dic->GetValue("type")->ToInt();
    data->Members = dic->GetValue("member_count")->ToInt();
    data->Candidates = dic->GetValue("requests")->ToInt();
    data->Score = dic->GetValue("score")->ToInt();
    // The key for this field depends on the message: a full alliance reads it from "minLevel", and
    // an edit writes it as "minimum_score". Do not merge the names.
    data->Requirement = dic->GetValue("minPowerToJoin")->ToInt();
    data->ActivityIndicator = dic->GetValue("activityIndicator")->ToInt();
    data->IsNewAlliance = dic->GetValue("newAlliance")->ToBool();
    ParseCustomAllianceBasicData(data, dic);
    return data;
}

// Stamps the alliance's id, name and avatar on each player's basic component, so these must be set
// on the alliance before the call. A player without that component is still added, just unstamped.
Alliance::PlayerList AllianceDataFactory::ReadPlayers(const Ref<Alliance>& alliance, const Ref<AttrDic>& dic,
                                                      const char* key, bool asCandidates) {
    Alliance::PlayerList players;
    for (const auto& entry : dic->Get(key)->AsList()) {
        const Ref<SocialPlayer> player = PlayerFactory->CreateSocialPlayer(entry->AsDic());
        if (const auto basic = player->GetComponent<AlliancePlayerBasic>()) {
            // Replaces whatever rank the entry gave a candidate. Members keep the rank that the
            // player factory read.
            if (asCandidates) {
                basic->Rank = Ranks->DefaultRank();
            }
            basic->Id = alliance->Id;
            basic->Name = alliance->Name;
            basic->Avatar = alliance->Avatar;
        }
        players.push_back(player);
    }
    return players;
}

Ref<Alliance> AllianceDataFactory::CreateAlliance(const std::string& allianceId, const Ref<AttrDic>& dic) {
    const Ref<Alliance> alliance = CreateCustomAlliance();
    // The id and the fields below come before the players, because ReadPlayers copies them. With
    // no "avatarId", for example, the alliance gets avatar 1 and so does every basic component
    // stamped from it.
    alliance->Id = allianceId;
    const Ref<AttrDic> info = dic->Get("alliance_info")->AsDic();
    alliance->Name = info->GetValue("name")->ToString();
    alliance->Description = info->GetValue("description")->ToString();
    alliance->Message = info->GetValue("welcome_message")->ToString();
    alliance->Requirement = info->GetValue("minLevel")->ToInt();
    alliance->AccessType = info->GetValue("allianceType")->ToInt();
    alliance->Avatar = info->ContainsKey("avatarId") ? info->GetValue("avatarId")->ToInt() : DefaultAvatar;
    alliance->ActivityIndicator = info->GetValue("activityIndicator")->ToInt();
    alliance->IsNewAlliance = info->GetValue("newAlliance")->ToBool();
    if (const auto candidates = ReadPlayers(alliance, dic, "candidates", true); !candidates.empty()) {
        alliance->AddCandidates(candidates);
    }
    alliance->AddMembers(ReadPlayers(alliance, dic, "members", false));
    ParseCustomAlliance(alliance, dic);
    return alliance;
}

void AllianceDataFactory::AddStringDiff(const Ref<AttrDic>& dic, const std::string& key,
                                        const std::optional<std::string>& currentData, const std::string& newData) {
    // With a base text of "Wolves", a new "Wolves" adds nothing, while a new empty text is
    // written, so a cleared description is sent as well.
    if (!currentData || *currentData != newData) {
        dic->SetValue(key, newData);
    }
}

void AllianceDataFactory::AddIntDiff(const Ref<AttrDic>& dic, const std::string& key, int currentData, int newData) {
    // With a base of 3, a new 3 leaves the key out and a new 0 writes 0.
    if (currentData != newData) {
        dic->SetValue(key, newData);
    }
}

Ref<AttrDic> AllianceDataFactory::SerializeAlliance(const Ref<Alliance>& alliance) {
    // A null base makes the diff treat each base text as absent, so all three texts are written,
    // even empty ones.
    return SerializeAlliance(nullptr, alliance);
}

Ref<AttrDic> AllianceDataFactory::SerializeAlliance(const Ref<Alliance>& baseAlliance,
                                                    const Ref<Alliance>& modifiedAlliance) {
    const auto dic = Make<AttrDic>();
    // Reads a text field through a member pointer, or gives no value without a base. That keeps
    // the null check in one place for all fields.
    const auto text = [&](std::string Alliance::* field) -> std::optional<std::string> {
        if (!baseAlliance) {
            return std::nullopt;
        }
        return (*baseAlliance).*field;
    };
    const auto number = [&](int AllianceData::* field) { return baseAlliance ? (*baseAlliance).*field : NoValue; };
    AddStringDiff(dic, "name", text(&Alliance::Name), modifiedAlliance->Name);
    AddStringDiff(dic, "description", text(&Alliance::Description), modifiedAlliance->Description);
    AddStringDiff(dic, "welcome_message", text(&Alliance::Message), modifiedAlliance->Message);
    AddIntDiff(dic, "minimum_score", number(&AllianceData::Requirement), modifiedAlliance->Requirement);
    AddIntDiff(dic, "type", number(&AllianceData::AccessType), modifiedAlliance->AccessType);
    AddIntDiff(dic, "avatar", number(&AllianceData::Avatar), modifiedAlliance->Avatar);
    // The base may be null here, when a new alliance is being written, so an override has to check
    // it.
    SerializeCustomAllianceDiff(baseAlliance, modifiedAlliance, dic);
    return dic;
}

// Copies the same six fields that SerializeAlliance compares; a new editable field belongs in
// both. The base object is changed in place, so its holders see the edit, and its id, players and
// status flags stay.
void AllianceDataFactory::UpdateAllianceData(const Ref<Alliance>& baseAlliance, const Ref<Alliance>& modifiedAlliance) {
    baseAlliance->Name = modifiedAlliance->Name;
    baseAlliance->Description = modifiedAlliance->Description;
    baseAlliance->Message = modifiedAlliance->Message;
    baseAlliance->Avatar = modifiedAlliance->Avatar;
    baseAlliance->AccessType = modifiedAlliance->AccessType;
    baseAlliance->Requirement = modifiedAlliance->Requirement;
    UpdateCustomAllianceData(baseAlliance, modifiedAlliance);
}

Ref<AlliancesRanking> AllianceDataFactory::CreateRankingData(const Ref<AttrDic>& dic) {
    const Ref<AlliancesRanking> ranking = CreateCustomRanking();
    ParseRankingData(ranking, dic);
    return ranking;
}

// Adds to the ranking it is given, so parsing twice into one object would list the entries twice.
void AllianceDataFactory::ParseRankingData(const Ref<AlliancesRanking>& ranking, const Ref<AttrDic>& dic) {
    // The ranking is a dictionary, unlike the search reply's list. Its keys are not used, and
    // entries keep the order in which it is walked.
    for (const auto& [key, entry] : dic->Get("ranking")->AsDic()) {
        ranking->Add(CreateBasicData(entry->AsDic()));
    }
    // Without "me", the position stays 0 and the player's alliance stays unset.
    if (dic->ContainsKey("me")) {
        const Ref<AttrDic> me = dic->Get("me")->AsDic();
        ranking->PlayerAlliancePosition = me->GetValue("rank")->ToInt();
        ranking->PlayerAllianceData = CreateBasicData(me);
    }
    // Comes from the top of the reply, not from the "me" entry, and is read even when "me" is
    // absent.
    ranking->Score = dic->GetValue("monster_power")->ToInt();
    ParseCustomRanking(ranking, dic);
}

Ref<AttrDic> AllianceDataFactory::SerializeSearchData(const Ref<AlliancesSearch>& search) {
    // The filter is written even when empty.
    const auto dic = AttrDic::Of({{"filter_name", search->Filter}});
    SerializeCustomSearch(search, dic);
    return dic;
}

Ref<AlliancesSearchResult> AllianceDataFactory::CreateSearchResultData(const Ref<AttrDic>& dic) {
    const Ref<AlliancesSearchResult> search = CreateCustomSearchResult();
    ParseSearchResultData(search, dic);
    return search;
}

// Like ParseRankingData, it appends, so use a fresh result object for each reply.
void AllianceDataFactory::ParseSearchResultData(const Ref<AlliancesSearchResult>& search, const Ref<AttrDic>& dic) {
    for (const auto& entry : dic->Get("search")->AsList()) {
        search->Add(CreateBasicData(entry->AsDic()));
    }
    search->Score = dic->GetValue("monster_power")->ToInt();
    ParseCustomSearchResult(search, dic);
}

} // namespace Tessaro::SocialFramework

/*
 * Reads the alliance parts of a player from the player's dictionary and writes them back, with one
 * factory for each component. CreateElement builds a component from the dictionary, and
 * SerializeElement writes it out or does nothing when the player lacks it. The basic and the
 * private component share one sub-dictionary, so each writer sets only its own keys and must leave
 * the other's in place. The join request has a key of its own.
 */
#include "framework/social/realtime/alliances/alliance_player_components.h"

#include "framework/data/attributes/attr.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Attributes::AttrList;
using Velder::Make;
using Velder::Ref;

namespace {

constexpr const char* IdKey = "id";
constexpr const char* NameKey = "name";
constexpr const char* AvatarKey = "avatar";
constexpr const char* RoleKey = "role";
// The flat keys lie directly in the player's dictionary and carry the same four values as the
// nested id, name, avatar and role.
constexpr const char* FlatRankKey = "memberType";
constexpr const char* FlatIdKey = "allianceId";
constexpr const char* FlatAvatarKey = "allianceAvatarId";
constexpr const char* FlatNameKey = "allianceName";
constexpr const char* TotalMembersKey = "total_members";
constexpr const char* JoinTimestampKey = "join_ts";
constexpr const char* RequestsKey = "requests";
constexpr const char* TimestampKey = "timestamp";

// For reading: unlike the writable form below, it puts no new section in place.
Ref<AttrDic> AllianceSection(const Ref<AttrDic>& dic) {
    return dic->Get(AlliancePlayerBasicFactory::AllianceKey)->AsDic();
}

/// The shared sub-dictionary, made and put in place when the player's data has none yet.
Ref<AttrDic> WritableAllianceSection(const Ref<AttrDic>& dic) {
    const Ref<Attributes::Attr> section = dic->Get(AlliancePlayerBasicFactory::AllianceKey);
    // A value of another kind under the key counts as no section and is replaced.
    if (section->IsDic()) {
        return section.As<AttrDic>();
    }
    const auto created = Make<AttrDic>();
    // Put in place before it is filled. The dictionary and the caller share the object, so later
    // writes show up in both.
    dic->Set(AlliancePlayerBasicFactory::AllianceKey, created);
    return created;
}

} // namespace

// Empties the fields but leaves the component on the player, so code that holds it sees the blank
// values.
void AlliancePlayerBasic::ClearInfo() {
    Id.clear();
    Name.clear();
    Avatar = 0;
    Rank = 0;
}

std::string AlliancePlayerBasic::ToString() const {
    return "AllianceBasicData:\n\tId: " + Id + "\n\tName: " + Name + "\n\tAvatar: " + std::to_string(Avatar) +
           "\n\tRank: " + std::to_string(Rank) + "\n";
}

void AlliancePlayerPrivate::AddRequest(const std::string& id) {
    if (static_cast<int>(_requests.size()) > MaxRequests) {
        _requests.pop_front();
    }
    // New ids go to the back, which keeps the list oldest first. Writing the list and reading it
    // back through this method keeps that order.
    _requests.push_back(id);
}

bool AlliancePlayerPrivate::HasRequest(const std::string& id) const {
    return std::ranges::find(_requests, id) != _requests.end();
}

// Clears only what belongs to the current membership; the list of requests stays.
void AlliancePlayerPrivate::ClearInfo() {
    JoinTimestamp = 0;
    TotalMembers = 0;
}

std::string AlliancePlayerPrivate::ToString() const {
    std::string text = "AlliancePrivateData:\n\tTotalMembers: " + std::to_string(TotalMembers) +
                       "\n\tJoinTimestamp: " + std::to_string(JoinTimestamp) +
                       "\n\tMaxRequests: " + std::to_string(MaxRequests) + "\n\tRequests:\n";
    for (const std::string& id : _requests) {
        text += "\t\t" + id + "\n";
    }
    return text;
}

std::string AllianceJoinRequestComponent::ToString() const {
    return "AllianceJoinRequestComponent:\n\tTimestamp: " + Timestamp + "\n";
}

Ref<SocialPlayer::IComponent> AlliancePlayerBasicFactory::CreateElement(const Ref<AttrDic>& dic) {
    const auto basic = Make<AlliancePlayerBasic>();
    const Ref<AttrDic> section = AllianceSection(dic);
    // The shape is chosen once for all four fields and never mixed. If the section holds only an
    // id, the name is not looked up under "allianceName".
    if (section->Count() > 0) {
        basic->Id = section->GetValue(IdKey)->ToString();
        basic->Name = section->GetValue(NameKey)->ToString();
        basic->Avatar = section->GetValue(AvatarKey)->ToInt();
        basic->Rank = section->GetValue(RoleKey)->ToInt();
    } else {
        basic->Rank = dic->GetValue(FlatRankKey)->ToInt();
        basic->Id = dic->GetValue(FlatIdKey)->ToString();
        basic->Avatar = dic->GetValue(FlatAvatarKey)->ToInt();
        basic->Name = dic->GetValue(FlatNameKey)->ToString();
    }
    return basic;
}

void AlliancePlayerBasicFactory::SerializeElement(const Ref<SocialPlayer>& player, const Ref<AttrDic>& dic) {
    const auto basic = player->GetComponent<AlliancePlayerBasic>();
    if (!basic) {
        return;
    }
    // Writes the nested shape even for a player read from flat keys. On the next read the section
    // is no longer empty, so it wins over any flat keys still there.
    const Ref<AttrDic> section = WritableAllianceSection(dic);
    section->SetValue(IdKey, basic->Id);
    section->SetValue(NameKey, basic->Name);
    section->SetValue(AvatarKey, basic->Avatar);
    section->SetValue(RoleKey, basic->Rank);
}

Ref<SocialPlayer::IComponent> AlliancePlayerPrivateFactory::CreateElement(const Ref<AttrDic>& dic) {
    const auto data = Make<AlliancePlayerPrivate>();
    // The private values have no flat form and are read from the section alone.
    const Ref<AttrDic> section = AllianceSection(dic);
    data->TotalMembers = section->GetValue(TotalMembersKey)->ToInt();
    data->JoinTimestamp = section->GetValue(JoinTimestampKey)->ToLong();
    if (section->ContainsKey(RequestsKey)) {
        for (const auto& request : section->Get(RequestsKey)->AsList()) {
            // Goes through AddRequest, so loading a long list trims it from the oldest end just as
            // adding does.
            data->AddRequest(request->AsValue()->ToString());
        }
    }
    return data;
}

void AlliancePlayerPrivateFactory::SerializeElement(const Ref<SocialPlayer>& player, const Ref<AttrDic>& dic) {
    const auto data = player->GetComponent<AlliancePlayerPrivate>();
    if (!data) {
        return;
    }
    const Ref<AttrDic> section = WritableAllianceSection(dic);
    section->SetValue(TotalMembersKey, data->TotalMembers);
    section->SetValue(JoinTimestampKey, data->JoinTimestamp);
    // A fresh list replaces the stored one, so ids no longer held do not linger in the dictionary.
    const auto requests = Make<AttrList>();
    for (const std::string& id : data->GetRequests()) {
        requests->AddValue(id);
    }
    section->Set(RequestsKey, requests);
}

Ref<SocialPlayer::IComponent> AllianceJoinRequestComponentFactory::CreateElement(const Ref<AttrDic>& dic) {
    // The timestamp is kept as text and written back as such, with no number parsing on the way.
    return Make<AllianceJoinRequestComponent>(dic->Get(JoinRequestKey)->AsDic()->GetValue(TimestampKey)->ToString());
}

void AllianceJoinRequestComponentFactory::SerializeElement(const Ref<SocialPlayer>& player, const Ref<AttrDic>& dic) {
    const auto request = player->GetComponent<AllianceJoinRequestComponent>();
    if (!request) {
        return;
    }
    // Replaces the whole entry under this key. A player without a request returns earlier, which
    // leaves any entry already there untouched.
    dic->Set(JoinRequestKey, AttrDic::Of({{TimestampKey, request->Timestamp}}));
}

} // namespace Tessaro::SocialFramework

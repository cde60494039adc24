/*
 * Keeps an alliance's members and candidates in one fixed order and moves players between the two
 * lists. Every method that adds to a list sorts it afterwards, while removing leaves the order
 * intact and needs no sort. Lookups go through one linear search by player id, so ids are expected
 * to be unique within a list. Players are shared objects: the order is not refreshed when a
 * player's score or name changes later.
 */
#include "framework/social/realtime/alliances/alliance_data.h"

#include "framework/core/time/time_utils.h"
#include "framework/social/realtime/alliances/alliance_player_components.h"
#include "framework/social/realtime/players/social_player.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tessaro::SocialFramework {

using Velder::Ref;

namespace {

// The iterator points into the caller's own list and goes stale once that list changes. Null
// entries are not allowed, here or in sorting.
auto FindById(const Alliance::PlayerList& players, const std::string& id) {
    return std::ranges::find_if(players, [&](const Ref<SocialPlayer>& player) { return player->Uid() == id; });
}

} // namespace

// With equal scores, "Zed" comes before "ann", since capital letters have smaller byte values.
bool Alliance::ComesBefore(const SocialPlayer& a, const SocialPlayer& b) {
    if (a.Score() != b.Score()) {
        return a.Score() < b.Score();
    }
    if (a.Name() != b.Name()) {
        return a.Name() < b.Name();
    }
    return a.Uid() < b.Uid();
}

void Alliance::Sort(PlayerList& players) {
    std::ranges::stable_sort(
        players, [](const Ref<SocialPlayer>& a, const Ref<SocialPlayer>& b) { return ComesBefore(*a, *b); });
}

int Alliance::Score() const {
    // Summed wide and held at the ends of the range, so that many high scores cannot wrap round.
    std::int64_t score = 0;
    for (const Ref<SocialPlayer>& member : _members) {
        score += member->Score();
    }
    // With a 32-bit int, two members of 2,000,000,000 sum to 4,000,000,000 and give 2,147,483,647.
    return static_cast<int>(
        std::clamp<std::int64_t>(score, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Alliance::AddMember(const Ref<SocialPlayer>& player) {
    _members.push_back(player);
    Sort(_members);
}

void Alliance::AddMembers(const PlayerList& players) {
    // Appends all and sorts once. The argument must not be this alliance's own list, as a vector
    // cannot insert a range of itself.
    _members.insert(_members.end(), players.begin(), players.end());
    Sort(_members);
}

void Alliance::AddCandidate(const Ref<SocialPlayer>& player) {
    _candidates.push_back(player);
    Sort(_candidates);
}

void Alliance::AddCandidates(const PlayerList& players) {
    _candidates.insert(_candidates.end(), players.begin(), players.end());
    Sort(_candidates);
}

bool Alliance::HasMember(const std::string& id) const {
    return FindById(_members, id) != _members.end();
}

bool Alliance::HasCandidate(const std::string& id) const {
    return FindById(_candidates, id) != _candidates.end();
}

Ref<SocialPlayer> Alliance::GetCandidate(const std::string& id) const {
    const auto found = FindById(_candidates, id);
    return found == _candidates.end() ? nullptr : *found;
}

// Rank plays no part in the order, so no sort follows. An unknown id or a player without the basic
// component is passed over.
void Alliance::SetMemberRank(const std::string& id, int rank) {
    const auto found = FindById(_members, id);
    if (found == _members.end()) {
        return;
    }
    if (const auto basic = (*found)->GetComponent<AlliancePlayerBasic>(); basic && basic->Rank != rank) {
        basic->Rank = rank;
    }
}

void Alliance::RemoveMember(const std::string& id) {
    if (const auto found = FindById(_members, id); found != _members.end()) {
        _members.erase(found);
    }
}

void Alliance::RemoveCandidate(const std::string& id) {
    if (const auto found = FindById(_candidates, id); found != _candidates.end()) {
        _candidates.erase(found);
    }
}

void Alliance::AcceptCandidate(const std::string& id) {
    const auto found = FindById(_candidates, id);
    if (found == _candidates.end()) {
        return;
    }
    // Take a reference before erasing: the erase invalidates the iterator and may drop the last
    // other hold on the player.
    const Ref<SocialPlayer> player = *found;
    _candidates.erase(found);
    AddMember(player);
}

JoinExtraData::JoinExtraData() : Timestamp(Utils::TimeUtils::Timestamp()) {}

// Delegates first so that the timestamp is set here too. An empty origin still counts as given.
JoinExtraData::JoinExtraData(std::string origin) : JoinExtraData() {
    Origin = std::move(origin);
}

} // namespace Tessaro::SocialFramework

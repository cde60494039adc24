#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessaro::SocialFramework {

class SocialPlayer;

/// What every description of an alliance holds, as the backend sends it.
class AllianceData : public Velder::Object {
public:
    std::string Id;
    std::string Name;
    int Avatar = 0;
    /// The minimum a player needs to join, in the backend's own measure.
    int Requirement = 0;
    int AccessType = 0;
    int ActivityIndicator = 0;
    bool IsNewAlliance = false;

protected:
    AllianceData() = default;
};

/// The summary of an alliance that rankings, searches and message senders carry.
class AllianceBasicData : public AllianceData {
public:
    int Score = 0;
    int Members = 0;
    int Candidates = 0;
};

/// A whole alliance with its members and the players who asked to join. Both lists stay in member order, and a
/// candidate who is accepted is the same player object among the members.
class Alliance : public AllianceData {
public:
    using PlayerList = std::vector<Velder::Ref<SocialPlayer>>;

    /// Lowest score first; then by name and by id, byte by byte, so that every device orders alike.
    static bool ComesBefore(const SocialPlayer& a, const SocialPlayer& b);

    std::string Description;
    /// The welcome message.
    std::string Message;

    int Score() const;
    int Members() const { return static_cast<int>(_members.size()); }
    int Candidates() const { return static_cast<int>(_candidates.size()); }

    void AddMember(const Velder::Ref<SocialPlayer>& player);
    void AddMembers(const PlayerList& players);
    void AddCandidate(const Velder::Ref<SocialPlayer>& player);
    void AddCandidates(const PlayerList& players);

    const PlayerList& GetMembers() const { return _members; }
    const PlayerList& GetCandidates() const { return _candidates; }
    PlayerList GetMembersList() const { return _members; }
    PlayerList GetCandidatesList() const { return _candidates; }

    bool HasMember(const std::string& id) const;
    bool HasCandidate(const std::string& id) const;
    Velder::Ref<SocialPlayer> GetCandidate(const std::string& id) const;
    void SetMemberRank(const std::string& id, int rank);
    void RemoveMember(const std::string& id);
    void RemoveCandidate(const std::string& id);
    void AcceptCandidate(const std::string& id);
    void RemoveAllCandidates() { _candidates.clear(); }

private:
    static void Sort(PlayerList& players);

    PlayerList _members;
    PlayerList _candidates;
};

/// What a player sends along when joining or applying.
class JoinExtraData final : public Velder::Object {
public:
    JoinExtraData();
    explicit JoinExtraData(std::string origin);

    /// None unless given.
    std::optional<std::string> Origin;
    std::string Message;
    std::int64_t Timestamp = 0;
};

/// The rank change that a chat line announces.
struct MemberPromotionData {
    std::string PlayerName;
    int OldRank = 0;
    int NewRank = 0;
};

/// A page of the alliance ranking, with the player's own alliance when it has one.
class AlliancesRanking : public Velder::Object {
public:
    using List = std::vector<Velder::Ref<AllianceBasicData>>;

    void Add(const Velder::Ref<AllianceBasicData>& data) { _list.push_back(data); }
    List& GetList() { return _list; }
    List::const_iterator begin() const { return _list.begin(); }
    List::const_iterator end() const { return _list.end(); }

    int Score = 0;
    /// 0 when the reply names none.
    int PlayerAlliancePosition = 0;
    Velder::Ref<AllianceBasicData> PlayerAllianceData;

private:
    List _list;
};

class AlliancesSearch : public Velder::Object {
public:
    std::string Filter;
};

class AlliancesSearchResult : public Velder::Object {
public:
    using List = std::vector<Velder::Ref<AllianceBasicData>>;

    void Add(const Velder::Ref<AllianceBasicData>& data) { _list.push_back(data); }
    List& GetList() { return _list; }
    int Count() const { return static_cast<int>(_list.size()); }
    List::const_iterator begin() const { return _list.begin(); }
    List::const_iterator end() const { return _list.end(); }

    /// The entries as the kind that an extended factory makes; an entry of another kind throws.
    template <class T>
    std::vector<Velder::Ref<T>> GetEnumeratorAs() const {
        std::vector<Velder::Ref<T>> entries;
        for (const auto& entry : _list) {
            if (!entry) {
                entries.emplace_back();
                continue;
            }
            entries.push_back(entry.template As<T>());
            if (!entries.back()) {
                throw Velder::InvalidCastException("A search result entry is not of the asked kind");
            }
        }
        return entries;
    }

    int Score = 0;

private:
    List _list;
};

} // namespace Tessaro::SocialFramework

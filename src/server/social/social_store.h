#pragma once

#include "server/http/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LocalServer {

class Clock;
class Database;

/// The state of the social backend: player profiles, alliances with their members, candidates and chat, chat
/// reports and bans, the players' message inboxes and the alliances' item requests.
class SocialStore {
public:
    struct Member {
        std::uint64_t user = 0;
        int role = 0;
        std::int64_t joined = 0;
    };
    struct AllianceRecord {
        std::string id;
        std::string name;
        std::string description;
        std::string welcome;
        int requirement = 0;
        int type = 0;
        int avatar = 1;
        std::int64_t created = 0;
    };

    static constexpr int Leader = 0;
    static constexpr int CoLeader = 1;
    static constexpr int Soldier = 2;

    SocialStore(Database& database, Clock& clock);

    std::int64_t Now() const;

    /// What other players see of someone: an id, a name and a level. A player that never spoke is "Player <id>".
    Json PlayerDocument(std::uint64_t user);
    void RememberProfile(std::uint64_t user, const std::string& name, int level);
    std::string NameOf(std::uint64_t user);

    std::optional<AllianceRecord> Alliance(const std::string& id);
    std::vector<AllianceRecord> Alliances();
    bool NameTaken(const std::string& name, const std::string& exceptId = {});
    std::string CreateAlliance(const AllianceRecord& record);
    void SaveAlliance(const AllianceRecord& record);
    void DeleteAlliance(const std::string& id);

    /// The player's alliance and rank, if any.
    std::optional<std::pair<std::string, Member>> MembershipOf(std::uint64_t user);
    std::vector<Member> Members(const std::string& alliance);
    void AddMember(const std::string& alliance, std::uint64_t user, int role);
    void SetRole(std::uint64_t user, int role);
    void RemoveMember(std::uint64_t user);

    std::vector<std::pair<std::uint64_t, std::int64_t>> Candidates(const std::string& alliance);
    bool IsCandidate(const std::string& alliance, std::uint64_t user);
    void AddCandidate(const std::string& alliance, std::uint64_t user);
    void RemoveCandidate(const std::string& alliance, std::uint64_t user);
    /// Joining one alliance withdraws every other request.
    void RemoveCandidacies(std::uint64_t user);

    void AddChatEvent(const std::string& alliance, const Json& event);
    /// The newest events, oldest first.
    Json ChatHistory(const std::string& alliance, int count);

    void AddReport(std::uint64_t reporter, const Json& report);
    Json ReportsBy(std::uint64_t reporter);
    /// Distinct players who reported the user since the time given.
    int ReportersOf(std::uint64_t reported, std::int64_t since);
    void Ban(std::uint64_t user, std::int64_t until);
    /// 0 when the player may chat.
    std::int64_t BanEnd(std::uint64_t user);

    /// Returns the new message's document.
    Json AddMessage(std::uint64_t owner, const std::string& originType, const Json& originData,
                    const std::string& payloadType, const Json& payloadData);
    Json Messages(std::uint64_t owner);
    bool DeleteMessage(std::uint64_t owner, const std::string& id);
    bool ChangeProperties(std::uint64_t owner, const std::string& id, const std::vector<std::string>& properties,
                          bool add);

    struct Donation {
        std::string alliance;
        std::uint64_t requester = 0;
        std::string id;
        int item = 0;
        int amount = 0;
        std::string type;
        std::int64_t created = 0;
        Json metadata;
    };
    /// False when the requester already has a request with that id.
    bool AddDonation(const Donation& donation);
    std::optional<Donation> FindDonation(std::uint64_t requester, const std::string& id);
    std::vector<Donation> Donations(const std::string& alliance);
    int Received(std::uint64_t requester, const std::string& id);
    int GivenBy(std::uint64_t requester, const std::string& id, std::uint64_t contributor);
    int CollectedFrom(std::uint64_t requester, const std::string& id, std::uint64_t contributor);
    void Contribute(std::uint64_t requester, const std::string& id, std::uint64_t contributor, int amount);
    void Collect(std::uint64_t requester, const std::string& id, std::uint64_t contributor, int amount);
    void RemoveDonation(std::uint64_t requester, const std::string& id);
    /// Removes the user's requests of one type; returns how many there were.
    int RemoveDonationsOf(std::uint64_t requester, const std::string& type);
    std::vector<std::string> DonationTypesOf(std::uint64_t requester);
    /// The service document: the requests of the alliance with their contributions.
    Json DonationsDocument(const std::string& alliance);

private:
    Database& _database;
    Clock& _clock;
};

} // namespace LocalServer

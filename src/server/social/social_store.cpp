/*
 * Keeps social data in SQL tables and turns rows back into records or JSON documents. Nothing is
 * cached: the object holds only references to the database and the clock, so a read sees whatever
 * the last write left. The constructor creates the tables, and the other methods rely on them.
 * Rows are tied together by plain ids without foreign keys, so the deleting methods clear
 * dependent rows themselves, in an order that matters where one table is needed to find rows in
 * another. Ranks and donation limits are not judged here; callers read the current state first and
 * then ask for the change.
 */
#include "server/social/social_store.h"

#include "server/services/clock.h"
#include "server/storage/database.h"

namespace LocalServer {
namespace {

// Empty text reads as 0. Other text must start with a number that fits 64 bits, because std::stoll
// throws on anything else.
std::int64_t Number(const std::string& text) {
    return text.empty() ? 0 : std::stoll(text);
}

// Goes through the 64-bit parse and then narrows, so it is meant for columns whose values were
// written from an int, such as levels, roles and amounts.
int Int(const std::string& text) {
    return static_cast<int>(Number(text));
}

std::uint64_t User(const std::string& text) {
    return ParseUserId(text);
}

// Run at each start, so every statement must be harmless when its table is already there. That
// also means a column added here does not reach a database that already has the table. The INSERT
// statements below name no columns, so their values must follow this column order. The keys carry
// rules too: user as the key of social_members allows one alliance per player, and the UNIQUE
// pairs are what INSERT OR REPLACE and INSERT OR IGNORE react to.
constexpr const char* Schema[] = {
    "CREATE TABLE IF NOT EXISTS social_profiles (user TEXT PRIMARY KEY, name TEXT, level INTEGER)",
    "CREATE TABLE IF NOT EXISTS social_alliances (id TEXT PRIMARY KEY, name TEXT, description TEXT, welcome TEXT, "
    "requirement INTEGER, type INTEGER, avatar INTEGER, created INTEGER)",
    "CREATE TABLE IF NOT EXISTS social_members (user TEXT PRIMARY KEY, alliance TEXT, role INTEGER, joined INTEGER)",
    "CREATE TABLE IF NOT EXISTS social_candidates (alliance TEXT, user TEXT, ts INTEGER, UNIQUE (alliance, user))",
    "CREATE TABLE IF NOT EXISTS social_chat (alliance TEXT, event TEXT)",
    "CREATE TABLE IF NOT EXISTS social_reports (reporter TEXT, reported TEXT, ts INTEGER, report TEXT)",
    "CREATE TABLE IF NOT EXISTS social_bans (user TEXT PRIMARY KEY, until INTEGER)",
    "CREATE TABLE IF NOT EXISTS social_messages (id TEXT PRIMARY KEY, owner TEXT, ts INTEGER, origin_type TEXT, "
    "origin_data TEXT, payload_type TEXT, payload_data TEXT)",
    "CREATE TABLE IF NOT EXISTS social_message_properties (id TEXT, property TEXT, UNIQUE (id, property))",
    "CREATE TABLE IF NOT EXISTS social_donations (alliance TEXT, requester TEXT, id TEXT, item INTEGER, "
    "amount INTEGER, type TEXT, created INTEGER, metadata TEXT, UNIQUE (requester, id))",
    "CREATE TABLE IF NOT EXISTS social_contributions (requester TEXT, id TEXT, contributor TEXT, given INTEGER, "
    "collected INTEGER, UNIQUE (requester, id, contributor))",
};

// Reads by position, so the order must match both AllianceColumns and the fields of
// AllianceRecord.
SocialStore::AllianceRecord ReadAlliance(const Database::Row& row) {
    return {row[0], row[1], row[2], row[3], Int(row[4]), Int(row[5]), Int(row[6]), Number(row[7])};
}

// Ends before any WHERE or ORDER BY, so that lookups by id and full listings share one column
// order. The text appended to it must start with a space.
constexpr const char* AllianceColumns =
    "SELECT id, name, description, welcome, requirement, type, avatar, created FROM social_alliances";

} // namespace

// Keeps references without owning them: the database and the clock must outlive the store.
SocialStore::SocialStore(Database& database, Clock& clock) : _database(database), _clock(clock) {
    for (const char* statement : Schema) {
        _database.Execute(statement);
    }
}

std::int64_t SocialStore::Now() const {
    return _clock.Now();
}

// Replaces the whole row, so the latest name and level win and no earlier ones are kept.
void SocialStore::RememberProfile(std::uint64_t user, const std::string& name, int level) {
    _database.Execute("INSERT OR REPLACE INTO social_profiles VALUES (?, ?, ?)",
                      {user, name, static_cast<std::int64_t>(level)});
}

// Falls back to a name built from the id, so user 42 without a stored profile is "Player 42".
std::string SocialStore::NameOf(std::uint64_t user) {
    return _database.Value("SELECT name FROM social_profiles WHERE user = ?", {user})
        .value_or("Player " + std::to_string(user));
}

// A player without a profile row counts as level 1, and the score is always 0. The "alliance" key
// is present only for members, so readers must test for it instead of expecting null.
Json SocialStore::PlayerDocument(std::uint64_t user) {
    const int level = Int(_database.Value("SELECT level FROM social_profiles WHERE user = ?", {user}).value_or("1"));
    Json player = {{"id", std::to_string(user)}, {"name", NameOf(user)}, {"level", level}, {"score", 0}};
    if (const auto membership = MembershipOf(user)) {
        // The membership row and the alliance row are read separately, so the second may be
        // absent. The document then still carries the id, the role and the join time, with an
        // empty name and avatar 0.
        const auto alliance = Alliance(membership->first);
        player["alliance"] = {{"id", membership->first},
                              {"name", alliance ? alliance->name : std::string()},
                              {"avatar", alliance ? alliance->avatar : 0},
                              {"role", membership->second.role},
                              {"total_members", static_cast<int>(Members(membership->first).size())},
                              {"join_ts", membership->second.joined}};
    }
    return player;
}

std::optional<SocialStore::AllianceRecord> SocialStore::Alliance(const std::string& id) {
    // The joined string is a temporary, but it lives until the end of this full expression, so the
    // pointer stays valid while Query runs.
    const auto rows = _database.Query((std::string(AllianceColumns) + " WHERE id = ?").c_str(), {id});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadAlliance(rows[0]);
}

std::vector<SocialStore::AllianceRecord> SocialStore::Alliances() {
    std::vector<AllianceRecord> alliances;
    for (const auto& row : _database.Query((std::string(AllianceColumns) + " ORDER BY rowid").c_str())) {
        alliances.push_back(ReadAlliance(row));
    }
    return alliances;
}

// Compares without regard to case: with "Wolves" stored, "wolves" is taken. SQLite's built-in
// lower() folds only ASCII letters, so accented letters must match exactly. Passing an alliance's
// own id as exceptId lets it keep its name, or change only the case, when it is edited.
bool SocialStore::NameTaken(const std::string& name, const std::string& exceptId) {
    return _database.Value("SELECT id FROM social_alliances WHERE lower(name) = lower(?) AND id != ?", {name, exceptId})
        .has_value();
}

// The id and creation time in the passed record are ignored and set here; the caller learns the id
// from the return value. The name is not compared with others, which is what NameTaken is for.
std::string SocialStore::CreateAlliance(const AllianceRecord& record) {
    const std::int64_t next = Number(_database.Value("SELECT count(*) FROM social_alliances").value_or("0")) + 1;
    std::string id = "alliance-" + std::to_string(next);
    // The number comes from the row count, which shrinks on deletion, so it can point at an id in
    // use. With alliance-1 to alliance-3 and the first deleted, the count is 2, the candidate is
    // alliance-3, and the loop makes it alliance-3a.
    while (Alliance(id)) {
        id += "a";
    }
    AllianceRecord stored = record;
    stored.id = id;
    stored.created = Now();
    _database.Execute("INSERT INTO social_alliances VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {id, stored.name, stored.description, stored.welcome,
                       static_cast<std::int64_t>(stored.requirement), static_cast<std::int64_t>(stored.type),
                       static_cast<std::int64_t>(stored.avatar), stored.created});
    return id;
}

// Writes all editable columns at once, so pass a record read through Alliance with only the wanted
// fields changed. The creation time stays as it was, and an unknown id changes nothing.
void SocialStore::SaveAlliance(const AllianceRecord& record) {
    _database.Execute("UPDATE social_alliances SET name = ?, description = ?, welcome = ?, requirement = ?, type = ?, "
                      "avatar = ? WHERE id = ?",
                      {record.name, record.description, record.welcome, static_cast<std::int64_t>(record.requirement),
                       static_cast<std::int64_t>(record.type), static_cast<std::int64_t>(record.avatar), record.id});
}

// An id can be handed out again: after the last of three alliances is deleted, the next one is
// alliance-3 once more. Requests, chat and donations left behind would then show up in the new
// alliance. Membership rows are not part of this; they go one player at a time through
// RemoveMember.
void SocialStore::DeleteAlliance(const std::string& id) {
    _database.Execute("DELETE FROM social_alliances WHERE id = ?", {id});
    _database.Execute("DELETE FROM social_candidates WHERE alliance = ?", {id});
    _database.Execute("DELETE FROM social_chat WHERE alliance = ?", {id});
    // Contributions do not store the alliance, so they are found through their donation rows. This
    // must run before the donations are deleted, or the subquery would match nothing and the
    // contributions would stay.
    _database.Execute("DELETE FROM social_contributions WHERE EXISTS (SELECT 1 FROM social_donations d WHERE "
                      "d.alliance = ? AND d.requester = social_contributions.requester AND d.id = "
                      "social_contributions.id)",
                      {id});
    _database.Execute("DELETE FROM social_donations WHERE alliance = ?", {id});
}

std::optional<std::pair<std::string, SocialStore::Member>> SocialStore::MembershipOf(std::uint64_t user) {
    const auto rows = _database.Query("SELECT alliance, role, joined FROM social_members WHERE user = ?", {user});
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::make_pair(rows[0][0], Member{user, Int(rows[0][1]), Number(rows[0][2])});
}

// Sorting by role puts the Leader (0) first, then each CoLeader (1), then each Soldier (2); within
// a rank, rows follow their insertion order.
std::vector<SocialStore::Member> SocialStore::Members(const std::string& alliance) {
    std::vector<Member> members;
    for (const auto& row : _database.Query(
             "SELECT user, role, joined FROM social_members WHERE alliance = ? ORDER BY role, rowid", {alliance})) {
        members.push_back({User(row[0]), Int(row[1]), Number(row[2])});
    }
    return members;
}

// The player must not have a membership row yet, since user is the table's primary key and this is
// a plain INSERT. Moving to another alliance therefore means calling RemoveMember first.
void SocialStore::AddMember(const std::string& alliance, std::uint64_t user, int role) {
    _database.Execute("INSERT INTO social_members VALUES (?, ?, ?, ?)",
                      {user, alliance, static_cast<std::int64_t>(role), Now()});
    // A member must not stay listed as a candidate, neither in this alliance nor in others.
    RemoveCandidacies(user);
}

// Changes one row only: handing over leadership takes a second call for the former leader. Nothing
// happens for a player without a membership.
void SocialStore::SetRole(std::uint64_t user, int role) {
    _database.Execute("UPDATE social_members SET role = ? WHERE user = ?", {static_cast<std::int64_t>(role), user});
}

void SocialStore::RemoveMember(std::uint64_t user) {
    _database.Execute("DELETE FROM social_members WHERE user = ?", {user});
}

// Pairs each user with the time of the request, in the order the requests were stored.
std::vector<std::pair<std::uint64_t, std::int64_t>> SocialStore::Candidates(const std::string& alliance) {
    std::vector<std::pair<std::uint64_t, std::int64_t>> candidates;
    for (const auto& row :
         _database.Query("SELECT user, ts FROM social_candidates WHERE alliance = ? ORDER BY rowid", {alliance})) {
        candidates.emplace_back(User(row[0]), Number(row[1]));
    }
    return candidates;
}

bool SocialStore::IsCandidate(const std::string& alliance, std::uint64_t user) {
    return _database.Value("SELECT 1 FROM social_candidates WHERE alliance = ? AND user = ?", {alliance, user})
        .has_value();
}

// Asking again replaces the earlier row, which renews its time and gives it a new rowid, so the
// player moves to the end of the list from Candidates.
void SocialStore::AddCandidate(const std::string& alliance, std::uint64_t user) {
    _database.Execute("INSERT OR REPLACE INTO social_candidates VALUES (?, ?, ?)", {alliance, user, Now()});
}

void SocialStore::RemoveCandidate(const std::string& alliance, std::uint64_t user) {
    _database.Execute("DELETE FROM social_candidates WHERE alliance = ? AND user = ?", {alliance, user});
}

void SocialStore::RemoveCandidacies(std::uint64_t user) {
    _database.Execute("DELETE FROM social_candidates WHERE user = ?", {user});
}

// Stores the event as JSON text without a time column; the history depends on insertion order
// alone.
void SocialStore::AddChatEvent(const std::string& alliance, const Json& event) {
    _database.Execute("INSERT INTO social_chat VALUES (?, ?)", {alliance, Write(event)});
}

// The inner query takes the newest rows and the outer one turns them round. With rowids 1 to 5 and
// a count of 3, the inner query yields 5, 4, 3 and the result is 3, 4, 5. A count of 0 gives an
// empty array, while SQLite treats a negative LIMIT as no limit.
Json SocialStore::ChatHistory(const std::string& alliance, int count) {
    const auto rows = _database.Query(
        "SELECT event FROM (SELECT rowid, event FROM social_chat WHERE alliance = ? ORDER BY rowid DESC LIMIT ?) "
        "ORDER BY rowid",
        {alliance, static_cast<std::int64_t>(count)});
    Json history = Json::array();
    for (const auto& row : rows) {
        history.push_back(Json::parse(row[0]));
    }
    return history;
}

// Copies the reported user and the time out of the report so that ReportersOf can filter on them
// in SQL, and keeps the full JSON for ReportsBy. The report must be a JSON object. Without "ts"
// the time is 0, which leaves the report out of any count with a positive start time.
void SocialStore::AddReport(std::uint64_t reporter, const Json& report) {
    _database.Execute("INSERT INTO social_reports VALUES (?, ?, ?, ?)",
                      {reporter, ParseUserId(AsText(report.value("reported_id", Json("")))),
                       report.value("ts", std::int64_t{0}), Write(report)});
}

Json SocialStore::ReportsBy(std::uint64_t reporter) {
    Json reports = Json::array();
    for (const auto& row :
         _database.Query("SELECT report FROM social_reports WHERE reporter = ? ORDER BY rowid", {reporter})) {
        reports.push_back(Json::parse(row[0]));
    }
    return reports;
}

// Counts people, not reports: three reports from one player and one from another make 2. A report
// made exactly at the start time is included.
int SocialStore::ReportersOf(std::uint64_t reported, std::int64_t since) {
    return Int(_database
                   .Value("SELECT count(DISTINCT reporter) FROM social_reports WHERE reported = ? AND ts >= ?",
                          {reported, since})
                   .value_or("0"));
}

// Overwrites an earlier ban, even with an earlier end, so the last call decides.
void SocialStore::Ban(std::uint64_t user, std::int64_t until) {
    _database.Execute("INSERT OR REPLACE INTO social_bans VALUES (?, ?)", {user, until});
}

std::int64_t SocialStore::BanEnd(std::uint64_t user) {
    const std::int64_t until =
        Number(_database.Value("SELECT until FROM social_bans WHERE user = ?", {user}).value_or("0"));
    // The end itself is no longer banned: with until at 1000, the result is 1000 when the clock
    // reads 999 and 0 when it reads 1000. Expired rows stay in the table and simply stop counting.
    return until > Now() ? until : 0;
}

// Returns the document in the same shape as an entry of Messages, so a caller can pass it on
// without reading the inbox again. A new message has no properties.
Json SocialStore::AddMessage(std::uint64_t owner, const std::string& originType, const Json& originData,
                             const std::string& payloadType, const Json& payloadData) {
    const std::int64_t next = Number(_database.Value("SELECT count(*) FROM social_messages").value_or("0")) + 1;
    std::string id = "msg-" + std::to_string(next);
    // The count covers all owners and drops when messages are deleted, so the first id tried may
    // exist already. Letters are added until it is free, because id is the primary key for all
    // inboxes together.
    while (_database.Value("SELECT 1 FROM social_messages WHERE id = ?", {id})) {
        id += "a";
    }
    _database.Execute("INSERT INTO social_messages VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {id, owner, Now(), originType, Write(originData), payloadType, Write(payloadData)});
    return {{"id", id},
            {"timestamp", Now()},
            {"origin_type", originType},
            {"origin_data", originData},
            {"payload_type", payloadType},
            {"payload_data", payloadData},
            {"properties", Json::array()}};
}

Json SocialStore::Messages(std::uint64_t owner) {
    Json messages = Json::array();
    for (const auto& row : _database.Query("SELECT id, ts, origin_type, origin_data, payload_type, payload_data FROM "
                                           "social_messages WHERE owner = ? ORDER BY rowid",
                                           {owner})) {
        // Starts as an array, not a null value, so a message without properties still shows [].
        Json properties = Json::array();
        for (const auto& property :
             _database.Query("SELECT property FROM social_message_properties WHERE id = ? ORDER BY rowid", {row[0]})) {
            properties.push_back(property[0]);
        }
        messages.push_back({{"id", row[0]},
                            {"timestamp", Number(row[1])},
                            {"origin_type", row[2]},
                            {"origin_data", Json::parse(row[3])},
                            {"payload_type", row[4]},
                            {"payload_data", Json::parse(row[5])},
                            {"properties", std::move(properties)}});
    }
    return messages;
}

// The owner is part of the condition, so a player cannot delete a message from another inbox; that
// case returns false just like an unknown id.
bool SocialStore::DeleteMessage(std::uint64_t owner, const std::string& id) {
    if (!_database.Execute("DELETE FROM social_messages WHERE owner = ? AND id = ?", {owner, id})) {
        return false;
    }
    // Message ids can be used again after a deletion, so leftover properties would attach
    // themselves to a later message with the same id.
    _database.Execute("DELETE FROM social_message_properties WHERE id = ?", {id});
    return true;
}

// True means the message belongs to the owner, not that something changed: an empty list, adding a
// property already set and removing an absent one all return true.
bool SocialStore::ChangeProperties(std::uint64_t owner, const std::string& id,
                                   const std::vector<std::string>& properties, bool add) {
    // The property table has no owner column, so ownership has to be checked here before anything
    // is written.
    if (!_database.Value("SELECT 1 FROM social_messages WHERE owner = ? AND id = ?", {owner, id})) {
        return false;
    }
    for (const std::string& property : properties) {
        if (add) {
            // A property that is already set is skipped and keeps its place in the order that
            // Messages returns.
            _database.Execute("INSERT OR IGNORE INTO social_message_properties VALUES (?, ?)", {id, property});
        } else {
            _database.Execute("DELETE FROM social_message_properties WHERE id = ? AND property = ?", {id, property});
        }
    }
    return true;
}

// Ids need to be unique only per requester, so two players may use the same one. The creation time
// is stored as passed in, unlike in CreateAlliance, so the caller must fill it.
bool SocialStore::AddDonation(const Donation& donation) {
    if (FindDonation(donation.requester, donation.id)) {
        return false;
    }
    _database.Execute("INSERT INTO social_donations VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {donation.alliance, donation.requester, donation.id, static_cast<std::int64_t>(donation.item),
                       static_cast<std::int64_t>(donation.amount), donation.type, donation.created,
                       Write(donation.metadata)});
    return true;
}

namespace {

constexpr const char* DonationColumns =
    "SELECT alliance, requester, id, item, amount, type, created, metadata FROM social_donations";

// Depends on the column order of DonationColumns and on the field order of Donation. Metadata must
// be valid JSON text, as AddDonation writes it, or parse throws.
SocialStore::Donation ReadDonation(const Database::Row& row) {
    return {row[0], User(row[1]), row[2], Int(row[3]), Int(row[4]), row[5], Number(row[6]), Json::parse(row[7])};
}

} // namespace

std::optional<SocialStore::Donation> SocialStore::FindDonation(std::uint64_t requester, const std::string& id) {
    const auto rows =
        _database.Query((std::string(DonationColumns) + " WHERE requester = ? AND id = ?").c_str(), {requester, id});
    if (rows.empty()) {
        return std::nullopt;
    }
    return ReadDonation(rows[0]);
}

std::vector<SocialStore::Donation> SocialStore::Donations(const std::string& alliance) {
    std::vector<Donation> donations;
    for (const auto& row :
         _database.Query((std::string(DonationColumns) + " WHERE alliance = ? ORDER BY rowid").c_str(), {alliance})) {
        donations.push_back(ReadDonation(row));
    }
    return donations;
}

// Sums what all contributors gave, collected or not: gifts of 2 and 3 make 5. The sum over no rows
// is NULL in SQL, and coalesce turns that into 0.
int SocialStore::Received(std::uint64_t requester, const std::string& id) {
    return Int(_database
                   .Value("SELECT coalesce(sum(given), 0) FROM social_contributions WHERE requester = ? AND id = ?",
                          {requester, id})
                   .value_or("0"));
}

// A result of 0 stands for no contribution as well as for an unknown request.
int SocialStore::GivenBy(std::uint64_t requester, const std::string& id, std::uint64_t contributor) {
    return Int(_database
                   .Value("SELECT given FROM social_contributions WHERE requester = ? AND id = ? AND contributor = ?",
                          {requester, id, contributor})
                   .value_or("0"));
}

// A running total, so given minus collected is what still waits: 5 given and 2 collected leave 3.
int SocialStore::CollectedFrom(std::uint64_t requester, const std::string& id, std::uint64_t contributor) {
    return Int(
        _database
            .Value("SELECT collected FROM social_contributions WHERE requester = ? AND id = ? AND contributor = ?",
                   {requester, id, contributor})
            .value_or("0"));
}

// Makes sure a row with zero totals exists, then adds to it, so repeated gifts pile up in one row:
// 3 and then 2 give 5, and the collected total is untouched. The amount asked for is not consulted
// here; Received and FindDonation supply the numbers for that check.
void SocialStore::Contribute(std::uint64_t requester, const std::string& id, std::uint64_t contributor, int amount) {
    _database.Execute("INSERT OR IGNORE INTO social_contributions VALUES (?, ?, ?, 0, 0)",
                      {requester, id, contributor});
    _database.Execute("UPDATE social_contributions SET given = given + ? WHERE requester = ? AND id = ? AND "
                      "contributor = ?",
                      {static_cast<std::int64_t>(amount), requester, id, contributor});
}

// Adds to the total instead of setting it, so pass only the newly collected amount. There is no
// insert, so without an earlier Contribute nothing changes.
void SocialStore::Collect(std::uint64_t requester, const std::string& id, std::uint64_t contributor, int amount) {
    _database.Execute("UPDATE social_contributions SET collected = collected + ? WHERE requester = ? AND id = ? AND "
                      "contributor = ?",
                      {static_cast<std::int64_t>(amount), requester, id, contributor});
}

// Clears both tables because the requester may use the id again; old contributions would otherwise
// count towards the new request in Received.
void SocialStore::RemoveDonation(std::uint64_t requester, const std::string& id) {
    _database.Execute("DELETE FROM social_donations WHERE requester = ? AND id = ?", {requester, id});
    _database.Execute("DELETE FROM social_contributions WHERE requester = ? AND id = ?", {requester, id});
}

// Selects by requester and type alone, so requests made in any alliance are included.
int SocialStore::RemoveDonationsOf(std::uint64_t requester, const std::string& type) {
    int removed = 0;
    for (const auto& row :
         _database.Query("SELECT id FROM social_donations WHERE requester = ? AND type = ?", {requester, type})) {
        // Uses the single removal so that the contributions go along with each request.
        RemoveDonation(requester, row[0]);
        ++removed;
    }
    return removed;
}

// Each type appears once, in sorted order, and can be passed to RemoveDonationsOf. A type
// disappears when its last request is removed.
std::vector<std::string> SocialStore::DonationTypesOf(std::uint64_t requester) {
    std::vector<std::string> types;
    for (const auto& row :
         _database.Query("SELECT DISTINCT type FROM social_donations WHERE requester = ? ORDER BY type", {requester})) {
        types.push_back(row[0]);
    }
    return types;
}

// Runs one more query per request for its contributions, listed in the order people first gave.
// User ids go out as signed numbers here, whereas PlayerDocument writes its id as text. An
// alliance without requests yields an empty array, and the cooldown end is always 0.
Json SocialStore::DonationsDocument(const std::string& alliance) {
    Json list = Json::array();
    for (const Donation& donation : Donations(alliance)) {
        Json contributions = Json::array();
        for (const auto& row : _database.Query("SELECT contributor, given, collected FROM social_contributions WHERE "
                                               "requester = ? AND id = ? ORDER BY rowid",
                                               {donation.requester, donation.id})) {
            contributions.push_back({{"contributor_id", static_cast<std::int64_t>(User(row[0]))},
                                     {"amount_contributed", Int(row[1])},
                                     {"amount_collected", Int(row[2])}});
        }
        list.push_back({{"requester_id", static_cast<std::int64_t>(donation.requester)},
                        {"donation_id", donation.id},
                        {"item_id", donation.item},
                        {"amount", donation.amount},
                        {"type", donation.type},
                        {"created_at", donation.created},
                        {"metadata", donation.metadata},
                        {"contributions", std::move(contributions)}});
    }
    return {{"stats", {{"end_cooldown_ts", 0}}}, {"donations", std::move(list)}};
}

} // namespace LocalServer

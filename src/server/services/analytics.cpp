#include "server/services/analytics.h"

#include "server/storage/database.h"

#include <utility>

namespace LocalServer {
namespace {

/// The text at data/block/key, or the empty text.
std::string TextAt(const Json& data, const char* block, const char* key) {
    if (!data.is_object()) {
        return {};
    }
    const auto inner = data.find(block);
    if (inner == data.end() || !inner->is_object()) {
        return {};
    }
    const auto value = inner->find(key);
    return value != inner->end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

Analytics::Analytics(Database& database) : _database(database) {
    _database.Execute("CREATE TABLE IF NOT EXISTS level_ends (user TEXT, attempt TEXT, result TEXT, "
                      "sent_again INTEGER, level_ups INTEGER, UNIQUE (user, attempt))");
    // A database that lacks the level-ups column gets it, empty for the ends it holds.
    if (!_database.Value("SELECT 1 FROM pragma_table_info('level_ends') WHERE name = 'level_ups'")) {
        _database.Execute("ALTER TABLE level_ends ADD COLUMN level_ups INTEGER");
    }
    _database.Execute("CREATE TABLE IF NOT EXISTS funnel_steps (user TEXT, type TEXT, step TEXT, sent_again INTEGER, "
                      "UNIQUE (user, type, step))");
}

Response Analytics::TakeBatch(const Request& request) {
    const Json batch = Parse(request.body);
    if (!batch.is_structured()) {
        throw Refusal(Status::BadRequest, "A report is a JSON object or array.");
    }
    if (batch.is_object() && request.userId != 0) {
        const Json& events = ListMember(batch, "events");
        Take(request.userId, std::vector<Json>(events.begin(), events.end()));
    }
    return JsonResponse(Json::object());
}

void Analytics::Take(std::uint64_t userId, const std::vector<Json>& events) {
    // The level-up events of a win carry the player's level when they were sent, which a later start sends one
    // higher, and nothing of the attempt; what ties them to it is the end that follows them.
    int levelUps = 0;
    for (const Json& event : events) {
        if (!event.is_object()) {
            continue;
        }
        const Json type = event.value("type", Json());
        const Json data = event.value("data", Json());
        if (type == "game.level_up") {
            ++levelUps;
        } else if (type == "level.end") {
            TakeLevelEnd(userId, data, std::exchange(levelUps, 0));
        } else if (type == "game.funnel") {
            TakeFunnelStep(userId, data);
        }
    }
}

void Analytics::TakeLevelEnd(std::uint64_t userId, const Json& data, int levelUps) {
    // The level block's id names one attempt at a level, made when its first move was played.
    const std::string attempt = TextAt(data, "level", "uid");
    if (attempt.empty()) {
        return;
    }
    _database.Execute("INSERT INTO level_ends VALUES (?, ?, ?, 0, ?) "
                      "ON CONFLICT (user, attempt) DO UPDATE SET sent_again = sent_again + 1",
                      {userId, attempt, TextAt(data, "level", "result"), static_cast<std::int64_t>(levelUps)});
}

void Analytics::TakeFunnelStep(std::uint64_t userId, const Json& data) {
    // A funnel counts the players who reach each of its steps; a won level's step names the level.
    const std::string step = TextAt(data, "funnel", "step");
    if (step.empty()) {
        return;
    }
    _database.Execute("INSERT INTO funnel_steps VALUES (?, ?, ?, 0) "
                      "ON CONFLICT (user, type, step) DO UPDATE SET sent_again = sent_again + 1",
                      {userId, TextAt(data, "funnel", "type"), step});
}

std::optional<Json> Analytics::LevelEnd(std::uint64_t userId, const std::string& attempt) {
    const auto rows = _database.Query(
        "SELECT result, IFNULL(level_ups, 0), sent_again FROM level_ends WHERE user = ? AND attempt = ?",
        {userId, attempt});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Json{{"result", rows[0][0]}, {"level_ups", std::stoi(rows[0][1])}, {"sent_again", std::stoi(rows[0][2])}};
}

std::optional<Json> Analytics::FunnelStep(std::uint64_t userId, const std::string& type, const std::string& step) {
    const std::optional<std::string> sentAgain = _database.Value(
        "SELECT sent_again FROM funnel_steps WHERE user = ? AND type = ? AND step = ?", {userId, type, step});
    if (!sentAgain) {
        return std::nullopt;
    }
    return Json{{"sent_again", std::stoi(*sentAgain)}};
}

} // namespace LocalServer

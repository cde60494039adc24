#include "server/services/analytics.h"

#include "server/storage/database.h"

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
                      "sent_again INTEGER, UNIQUE (user, attempt))");
}

Response Analytics::TakeBatch(const Request& request) {
    const Json batch = Parse(request.body);
    if (!batch.is_structured()) {
        throw Refusal(Status::BadRequest, "A report is a JSON object or array.");
    }
    if (batch.is_object() && request.userId != 0) {
        for (const Json& event : ListMember(batch, "events")) {
            Take(request.userId, event);
        }
    }
    return JsonResponse(Json::object());
}

void Analytics::Take(std::uint64_t userId, const Json& event) {
    if (!event.is_object() || event.value("type", Json()) != "level.end") {
        return;
    }
    const Json& data = event.value("data", Json());
    // The level block's id names one attempt at a level, made when its first move was played.
    const std::string attempt = TextAt(data, "level", "uid");
    if (attempt.empty()) {
        return;
    }
    _database.Execute("INSERT INTO level_ends VALUES (?, ?, ?, 0) "
                      "ON CONFLICT (user, attempt) DO UPDATE SET sent_again = sent_again + 1",
                      {userId, attempt, TextAt(data, "level", "result")});
}

std::optional<Json> Analytics::LevelEnd(std::uint64_t userId, const std::string& attempt) {
    const auto rows =
        _database.Query("SELECT result, sent_again FROM level_ends WHERE user = ? AND attempt = ?", {userId, attempt});
    if (rows.empty()) {
        return std::nullopt;
    }
    return Json{{"result", rows[0][0]}, {"sent_again", std::stoi(rows[0][1])}};
}

} // namespace LocalServer

/*
 * Answers, behind one entry point, for a social graph, the achievement reset of a games service
 * and a cross-promotion campaign. Serve picks the handler by path prefix and passes on the
 * remaining path, split at its slashes. Where a token is needed, it carries the account id itself
 * after a fixed prefix, so no session is looked up. Pictures are drawn on request and not stored;
 * the friends come from the links table.
 */
#include "server/services/social_graph.h"

#include "server/storage/database.h"

#include <sstream>
#include <zlib.h>

namespace LocalServer {
namespace {

constexpr int PictureSize = 100;

/// Friends who do not play yet, offered for invitations.
struct Invitable {
    const char* id;
    const char* name;
};
constexpr Invitable InvitableFriends[] = {{"invitable-ada", "Ada Fernwood"}, {"invitable-bram", "Bram Ostrel"}};

// Empty pieces are skipped, so "/a//b/" gives "a" and "b", and a bare root gives an empty list,
// which the handlers have to expect.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> segments;
    std::istringstream stream{std::string(path)};
    for (std::string segment; std::getline(stream, segment, '/');) {
        if (!segment.empty()) {
            segments.push_back(segment);
        }
    }
    return segments;
}

// The query wins when both places hold a token.
std::string AccessToken(const Request& request) {
    const std::string fromQuery = request.Query("access_token");
    return fromQuery.empty() ? request.Form("access_token") : fromQuery;
}

/// The account that a local token stands for; refuses any other token.
std::string AccountOf(const std::string& token, std::string_view prefix) {
    // A bare prefix is refused too, since it would stand for an account with an empty id.
    if (!token.starts_with(prefix) || token.size() == prefix.size()) {
        throw Refusal(Status::BadRequest, "Invalid OAuth access token.");
    }
    return token.substr(prefix.size());
}

std::string DisplayName(const std::string& id) {
    // Uses the last four characters: "1234567" becomes "Player 4567". Shorter ids are taken whole;
    // without the test the unsigned subtraction would wrap around and substr would throw.
    return "Player " + id.substr(id.size() > 4 ? id.size() - 4 : 0);
}

// Appends one PNG chunk: length, type, data and checksum. The length counts the data alone, while
// the checksum covers the type as well.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    // PNG numbers have the highest byte first, so a length of 13 is written as 00 00 00 0d.
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((length >> shift) & 0xff);
    }
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((crc >> shift) & 0xff);
    }
}

} // namespace

// Builds the whole image in memory: raw rows that blend from the top colour to the bottom one,
// packed by zlib and wrapped in chunks. Colours are 0xRRGGBB. The sizes are not checked, so
// callers must pass positive ones.
std::string GradientPng(int width, int height, std::uint32_t top, std::uint32_t bottom) {
    std::string header;
    for (const int value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header += static_cast<char>((value >> shift) & 0xff);
        }
    }
    // Eight bits per channel and colour type 2, plain RGB, then the default compression, filter
    // method and no interlacing. The list form keeps the zero bytes, at which a string literal
    // would end.
    header += std::string{8, 2, 0, 0, 0};
    std::string rows;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 for unfiltered, so a row of 100 pixels takes 301
        // bytes.
        rows += '\0';
        // Runs from 0 in the first row to 255 in the last: with a height of 100, row 50 gets 50 *
        // 255 / 99 = 128. A single row would divide by zero, so it simply takes the top colour.
        const int weight = height > 1 ? y * 255 / (height - 1) : 0;
        for (int x = 0; x < width; ++x) {
            for (const int shift : {16, 8, 0}) {
                const int from = static_cast<int>((top >> shift) & 0xff);
                const int to = static_cast<int>((bottom >> shift) & 0xff);
                // The difference may be negative, which is why the channels are signed. From 255
                // to 224 at weight 128 the step is -31 * 128 / 255 = -15, which gives 240.
                rows += static_cast<char>(from + (to - from) * weight / 255);
            }
        }
    }
    // The bound is the largest size the packed data can have. compress then sets packedSize to the
    // real one, and the resize cuts off the unused tail, which would otherwise end up in the data
    // chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(packedSize);

    // The signature must open the file, IHDR must be the first chunk and IEND the last.
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

bool SocialGraph::Serves(const std::string& path) {
    return path.starts_with(GraphRoot) || path.starts_with(GamesManagementRoot) || path.starts_with(CrossPromotionRoot);
}

Response SocialGraph::Serve(const Request& request) {
    if (request.path.starts_with(CrossPromotionRoot)) {
        return CrossPromotion(request, Segments(request.path.substr(CrossPromotionRoot.size())));
    }
    if (request.path.starts_with(GamesManagementRoot)) {
        return ResetAchievement(request, Segments(request.path.substr(GamesManagementRoot.size())));
    }
    // Whatever has neither of the other prefixes is cut as a graph path, so callers need to ask
    // Serves first.
    return Graph(request, Segments(request.path.substr(GraphRoot.size())));
}

Response SocialGraph::Graph(const Request& request, const std::vector<std::string>& segments) {
    if (segments.empty()) {
        throw Refusal(Status::NotFound, "There is no such node.");
    }
    // Pictures are public, as they are on the network itself.
    if (segments.size() == 2 && segments[1] == "picture" && request.method == "GET") {
        // The colour depends on the id alone, so an account keeps its picture while the program
        // runs; std::hash promises no more than that.
        const std::uint32_t colour = static_cast<std::uint32_t>(std::hash<std::string>()(segments[0])) & 0xffffff;
        // The first mask lifts each top channel to at least 64, the second holds each bottom
        // channel to at most 127, so the top is never the darker end. Colour 0x9020f0 gives
        // 0xd060f0 above and 0x102070 below.
        return {Status::Ok, GradientPng(PictureSize, PictureSize, colour | 0x404040, colour & 0x7f7f7f), "image/png"};
    }
    // Every request past this point needs a token, whichever node it names.
    const std::string me = AccountOf(AccessToken(request), FacebookTokenPrefix);
    const std::string node = segments[0] == "me" ? me : segments[0];
    // Any deletion is answered as a success and changes nothing here, the links included.
    if (request.method == "DELETE") {
        return JsonResponse({{"success", true}});
    }
    if (segments.size() == 1 && request.method == "GET") {
        return Profile(request, node);
    }
    if (segments.size() == 2 && segments[1] == "friends" && request.method == "GET") {
        return Friends(request, node);
    }
    if (segments.size() == 2 && segments[1] == "invitable_friends" && request.method == "GET") {
        Json data = Json::array();
        for (const Invitable& person : InvitableFriends) {
            data.push_back(UserDocument(request, person.id, person.name, false));
        }
        return JsonResponse({{"data", data}});
    }
    if (segments.size() == 2 && segments[1] == "feed" && request.method == "POST") {
        // The counter is shared by all nodes, which keeps the ids apart: when it reaches 3, a post
        // on node 42 becomes "42_3".
        const std::string post = node + "_" + std::to_string(++_posts);
        return JsonResponse({{"id", post}, {"post_id", post}});
    }
    throw Refusal(Status::NotFound, "There is no such node.");
}

Response SocialGraph::Profile(const Request& request, const std::string& id) const {
    return JsonResponse(UserDocument(request, id, DisplayName(id), true));
}

Response SocialGraph::Friends(const Request& request, const std::string& me) const {
    Json data = Json::array();
    // Every other linked "fb" account counts as a friend, in the order of linking. The table is
    // the one that the Links constructor creates.
    for (const Database::Row& row : _database.Query(
             "SELECT external_id FROM links WHERE provider = 'fb' AND external_id != ? ORDER BY rowid", {me})) {
        const std::string id = row.at(0);
        data.push_back(UserDocument(request, id, DisplayName(id), true));
    }
    return JsonResponse({{"data", data}, {"paging", Json::object()}});
}

Json SocialGraph::UserDocument(const Request& request, const std::string& id, const std::string& name,
                               bool installed) const {
    // Built from the host that the client itself used, so the picture is fetched from the same
    // address. The path leads to the picture branch of Graph.
    const std::string picture = "http://" + request.Header("host") + std::string(GraphRoot) + id + "/picture";
    return {{"id", id},
            {"name", name},
            {"installed", installed},
            {"picture", {{"data", {{"is_silhouette", false}, {"url", picture}}}}}};
}

Response SocialGraph::CrossPromotion(const Request& request, const std::vector<std::string>& segments) const {
    struct Picture {
        const char* name;
        int width;
        int height;
        std::uint32_t top;
        std::uint32_t bottom;
    };
    // The campaign below composes its picture addresses from these names, so a name changed here
    // must change there too, or the client gets NotFound for it.
    static constexpr Picture Pictures[] = {
        {"icon.png", 128, 128, 0xffcc33, 0xe07a10},           {"title.png", 600, 100, 0x3a7bd5, 0x1c3f8a},
        {"banner_islands.png", 800, 200, 0x7fd36b, 0x2f8a4c}, {"banner_puzzles.png", 800, 200, 0xc77dff, 0x6a2c9e},
        {"banner_zarn.png", 800, 200, 0x5cc8f0, 0x1f6fa8},    {"icon_islands.png", 128, 128, 0x2f8a4c, 0x1b5530},
        {"icon_puzzles.png", 128, 128, 0x6a2c9e, 0x3e1a5e},   {"icon_zarn.png", 128, 128, 0x1f6fa8, 0x123f60},
        {"button_play.png", 384, 128, 0xff8a3d, 0xd1501c},
    };
    if (request.method != "GET") {
        throw Refusal(Status::MethodNotAllowed, "This path takes GET.");
    }
    if (segments.size() == 2 && segments[0] == "pictures") {
        for (const Picture& picture : Pictures) {
            if (segments[1] == picture.name) {
                return {Status::Ok, GradientPng(picture.width, picture.height, picture.top, picture.bottom),
                        "image/png"};
            }
        }
        throw Refusal(Status::NotFound, "There is no such picture.");
    }
    if (segments.size() != 1 || segments[0] != "campaign") {
        throw Refusal(Status::NotFound, "There is no such path.");
    }
    const std::string pictures = "http://" + request.Header("host") + std::string(CrossPromotionRoot) + "pictures/";
    // The name selects two pictures, so "islands" needs both banner_islands.png and
    // icon_islands.png in the table above. A new banner needs such a pair as well.
    const auto banner = [&pictures](int id, const char* app, const char* game, const char* name, bool ribbon,
                                    bool current) {
        return Json{{"id", id},
                    {"app_id", app},
                    {"button", pictures + "button_play.png"},
                    {"background", pictures + "banner_" + name + ".png"},
                    {"icon", pictures + "icon_" + name + ".png"},
                    {"game", game},
                    {"ribbon", ribbon},
                    {"current", current}};
    };
    return JsonResponse({{"id", "spring-islands"},
                         {"icon_src", pictures + "icon.png"},
                         {"popup_title", pictures + "title.png"},
                         {"aspect_ratio", 4.0},
                         {"popup_height_factor", 2.5},
                         {"popup_freq", 86400},
                         {"popup_timeout", 30},
                         {"track_timeout", 5},
                         {"icon_id", 3},
                         {"show_popup", true},
                         {"show_icon", true},
                         {"check_apps", {{"islands", "net.zarn.islands"}, {"puzzles", "net.zarn.puzzles"}}},
                         {"banners",
                          {{"1", banner(1, "net.zarn.islands", "Zarn Islands", "islands", true, false)},
                           {"2", banner(2, "net.zarn.puzzles", "Zarn Puzzles", "puzzles", false, false)},
                           {"3", banner(3, "net.zarn.game", "Zarn", "zarn", false, true)}}}});
}

Response SocialGraph::ResetAchievement(const Request& request, const std::vector<std::string>& segments) const {
    // The count is tested before the segments are indexed, so a short path is refused without
    // reading past its end.
    if (request.method != "POST" || segments.size() != 3 || segments[0] != "achievements" || segments[2] != "reset") {
        throw Refusal(Status::NotFound, "There is no such path.");
    }
    // Called only for its refusal of a bad token; the account does not matter, as no achievement
    // is stored and the answer just repeats the requested id.
    AccountOf(AccessToken(request), PlayGamesCodePrefix);
    return JsonResponse({{"kind", "gamesManagement#achievementResetResponse"},
                         {"definitionId", segments[1]},
                         {"currentState", "HIDDEN"},
                         {"updateOccurred", true}});
}

} // namespace LocalServer

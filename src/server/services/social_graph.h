#pragma once

#include "server/http/json.h"

#include <atomic>

namespace LocalServer {

class Database;

/// What the social networks would answer the game: the Facebook profile, friends, pictures and wall posts behind a
/// local access token, and the reset of a Play Games achievement. The friends of an account are the other accounts
/// of its network that players have linked here. It also serves a campaign that promotes other applications.
class SocialGraph {
public:
    static constexpr std::string_view GraphRoot = "/graph/";
    static constexpr std::string_view GamesManagementRoot = "/games/v1management/";
    /// The campaign of other applications, and its pictures.
    static constexpr std::string_view CrossPromotionRoot = "/xpromo/";
    /// The local access tokens name their account after this prefix.
    static constexpr std::string_view FacebookTokenPrefix = "local-facebook:";
    static constexpr std::string_view PlayGamesCodePrefix = "local-play-games:";

    explicit SocialGraph(Database& database) : _database(database) {}

    static bool Serves(const std::string& path);
    Response Serve(const Request& request);

private:
    Response Graph(const Request& request, const std::vector<std::string>& segments);
    Response Profile(const Request& request, const std::string& id) const;
    Response Friends(const Request& request, const std::string& me) const;
    Response ResetAchievement(const Request& request, const std::vector<std::string>& segments) const;
    Response CrossPromotion(const Request& request, const std::vector<std::string>& segments) const;
    Json UserDocument(const Request& request, const std::string& id, const std::string& name, bool installed) const;

    Database& _database;
    std::atomic<int> _posts = 0;
};

/// A picture that fades from one colour at the top to another at the bottom, as PNG.
std::string GradientPng(int width, int height, std::uint32_t top, std::uint32_t bottom);

} // namespace LocalServer

#include "server/backend.h"

namespace LocalServer {
namespace {

Options Validated(Options options) {
    if (options.variant != "narrative" && options.variant != "dragons") {
        throw std::runtime_error("Unknown variant \"" + options.variant + "\": choose narrative or dragons.");
    }
    return options;
}

void RequireMethod(const Request& request, std::string_view method) {
    if (request.method != method) {
        throw Refusal(Status::MethodNotAllowed, "This path takes " + std::string(method) + ".");
    }
}

/// Nobody studies analytics or crash reports on the player's own machine: they are checked and dropped.
Response AcceptReport(const Request& request) {
    RequireMethod(request, "POST");
    if (!Parse(request.body).is_structured()) {
        throw Refusal(Status::BadRequest, "A report is a JSON object or array.");
    }
    return JsonResponse(Json::object());
}

} // namespace

Backend::Backend(Options options) : _services{Validated(std::move(options))} {}

Response Backend::Serve(const Request& request) {
    Response response;
    try {
        try {
            With([&](Services&) { response = Route(request); });
        } catch (const DatabaseError& failure) {
            // A disk with no room left refuses the session that a login opens, and the player would be asked to
            // retry for as long as it stays full, told to check the connection. The session is then held by this
            // run alone, and the game goes on: what it sends is refused until the disk has room again, and then kept.
            if (request.path != "user/login" || failure.Damaged) {
                throw;
            }
            With([&](Services& services) {
                services.accounts.HoldNewSessions(true);
                try {
                    response = Route(request);
                } catch (...) {
                    services.accounts.HoldNewSessions(false);
                    throw;
                }
                services.accounts.HoldNewSessions(false);
            });
        }
    } catch (const Refusal& refusal) {
        response = JsonResponse(ErrorDocument(refusal.Code(), refusal.what()), refusal.Code());
    } catch (const std::exception& failure) {
        response = JsonResponse(ErrorDocument(Status::InternalError, failure.what()), Status::InternalError);
    }
    return response;
}

void Backend::With(const std::function<void(Services&)>& action) {
    const std::scoped_lock lock(_mutex);
    _services.database.InTransaction([&] { action(_services); });
}

Response Backend::Route(const Request& request) {
    const std::string& path = request.path;
    if (path == "rtmp/metrics" || path == "rtmp/tracks" || path == "rtmp/logs") {
        return AcceptReport(request);
    }
    if (SocialGraph::Serves(path)) {
        return _services.graph.Serve(request);
    }
    if (request.userId == 0) {
        return _services.content.Serve(request);
    }
    if (path == "user/login") {
        RequireMethod(request, "POST");
        return _services.login.Serve(request);
    }
    // These are also sent before the login.
    if (path == "unauthorized/track" || path == "exceptions" || path == "crash") {
        return AcceptReport(request);
    }
    return RouteSession(request);
}

Response Backend::RouteSession(const Request& request) {
    _services.accounts.RequireSession(request.userId, request.Query("session_id"));

    const std::string& path = request.path;
    if (path == "requests") {
        return _services.appRequests.Serve(request);
    }
    RequireMethod(request, "POST");
    if (path == "packet") {
        return _services.packets.Serve(request);
    }
    if (path == "track") {
        return _services.analytics.TakeBatch(request);
    }
    if (path == "purchase/google_play") {
        return _services.purchases.Validate(request);
    }
    if (path == "user/link") {
        return _services.links.Link(request);
    }
    if (path == "user/link/confirm") {
        return _services.links.Confirm(request);
    }
    if (path == "user/link/mapping") {
        return _services.links.Map(request);
    }
    throw Refusal(Status::NotFound, "There is no such path.");
}

} // namespace LocalServer

/*
 * Builds the server's services as one aggregate and puts a single entrance in front of them.
 * `Serve` answers a request by running `Route` inside `With`, which holds the mutex and a database
 * transaction for the whole action. The routing methods take no lock themselves and rely on being
 * reached that way.
 */
#pragma once

#include "server/http/message.h"
#include "server/options.h"
#include "server/services/accounts.h"
#include "server/services/analytics.h"
#include "server/services/app_requests.h"
#include "server/services/clock.h"
#include "server/services/content.h"
#include "server/services/inbox.h"
#include "server/services/links.h"
#include "server/services/login.h"
#include "server/services/message_center.h"
#include "server/services/packets.h"
#include "server/services/purchases.h"
#include "server/services/pushes.h"
#include "server/services/social_graph.h"
#include "server/social/social_store.h"
#include "server/storage/database.h"

#include <functional>
#include <mutex>

namespace LocalServer {

/// The services of one server, each built from those above it.
struct Services {
    const Options options;
    // Members are initialised in order of declaration, so a service moved above one that its
    // initializer names would be given an object not yet constructed.
    Clock clock{options.clock};
    Database database{options.databasePath};
    Content content{options};
    Accounts accounts{database};
    Links links{database, accounts};
    AppRequests appRequests{database, links};
    Inbox inbox{database, clock};
    Pushes pushes{database, clock};
    MessageCenter messages{database, pushes};
    Purchases purchases{database};
    Analytics analytics{database};
    Packets packets{accounts, analytics, inbox, messages, purchases, pushes};
    Login login{options, clock, content, accounts, links, inbox};
    SocialGraph graph{database};
    SocialStore social{database, clock};
};

/// Routes requests to the services, one at a time and each in a transaction.
class Backend {
public:
    // Throws on an unknown variant before any of the services is constructed.
    explicit Backend(Options options);

    Response Serve(const Request& request);
    // The mutex is not recursive, so the action must not call `With` or `Serve` on the same
    // backend. Exceptions from the action reach the caller.
    void With(const std::function<void(Services&)>& action);

private:
    Response Route(const Request& request);
    Response RouteSession(const Request& request);

    std::mutex _mutex;
    Services _services;
};

} // namespace LocalServer

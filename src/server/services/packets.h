#pragma once

#include "server/http/json.h"

#include <map>
#include <vector>

namespace LocalServer {

class Accounts;
class Analytics;
class Inbox;
class MessageCenter;
class Purchases;
class Pushes;

/// Carries out the commands of a packet. A packet whose answer was lost comes again, so every command is harmless
/// when repeated.
class Packets {
public:
    Packets(Accounts& accounts, Analytics& analytics, Inbox& inbox, MessageCenter& messages, Purchases& purchases,
            Pushes& pushes)
        : _accounts(accounts),
          _analytics(analytics),
          _inbox(inbox),
          _messages(messages),
          _purchases(purchases),
          _pushes(pushes) {}

    Response Serve(const Request& request);

    void FixResponse(const std::string& commandName, Json response);

private:
    /// A command that is refused fails alone. The analytics events are added to `events`, for the packet's end.
    Json Respond(std::uint64_t userId, const Json& command, std::vector<Json>& events);
    Json Execute(std::uint64_t userId, const std::string& name, const Json& arguments, std::vector<Json>& events);

    Accounts& _accounts;
    Analytics& _analytics;
    Inbox& _inbox;
    MessageCenter& _messages;
    Purchases& _purchases;
    Pushes& _pushes;
    std::map<std::string, Json> _fixedResponses;
};

} // namespace LocalServer

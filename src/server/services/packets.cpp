/*
 * Runs the commands of a packet in order and answers each under its own id, all below the packet's
 * id. Serve does the steps around them: acknowledgements first, analytics and pending pushes last.
 * Respond isolates the failure of one command from the others, and Execute picks the service by
 * the command's name.
 */
#include "server/services/packets.h"

#include "server/services/accounts.h"
#include "server/services/analytics.h"
#include "server/services/inbox.h"
#include "server/services/message_center.h"
#include "server/services/purchases.h"
#include "server/services/pushes.h"

namespace LocalServer {
namespace {

/// Commands that only inform a backend: of the push settings and of the messages that the player has seen.
bool IsNotice(const std::string& name) {
    // Being listed here is what gets a command an empty answer instead of the refusal for unknown
    // names.
    return name == "push_enabled" || name == "messages.read" || name == "messages.received";
}

// Checks the arguments before anything is saved, so a malformed sync leaves the stored state as it
// was. The result is a reference, so the arguments have to outlive its use.
const Json& PlayerState(const Json& arguments) {
    const Json& state = Member(arguments, "value");
    if (TextMember(arguments, "key") != "data" || !state.is_object()) {
        throw Refusal(Status::BadRequest, "The player's state is an object under the key \"data\".");
    }
    return state;
}

} // namespace

Response Packets::Serve(const Request& request) {
    const Json packet = ParseObject(request.body);
    const Json& packetId = Member(packet, "pid");
    if (!packetId.is_number_integer()) {
        throw Refusal(Status::BadRequest, "\"pid\" is not an integer.");
    }
    // Done before the pending pushes are read below, or the answer would carry commands that the
    // client has just acknowledged.
    for (const Json& commandId : ListMember(packet, "acks")) {
        _pushes.Acknowledge(request.userId, AsText(commandId));
    }

    Json result = Json::object();
    std::vector<Json> events;
    for (const Json& command : ListMember(packet, "commands")) {
        const std::string commandId = TextMember(command, "cid");
        // Responses are keyed by command id, so of two commands with the same id only the later
        // response remains. Without commands, the result stays an empty object.
        result["commands"][commandId]["response"] = Respond(request.userId, command, events);
    }
    // Taken together, since a level's end ties to it the level-up events that come before it.
    _analytics.Take(request.userId, events);

    Json answer;
    // The integer becomes the key as text: pid 12 is answered under "12".
    answer["packets"][packetId.dump()] = std::move(result);
    // Read after the commands have run, so a push that they caused for this very user, such as a
    // message to oneself, goes out at once.
    if (Json pending = _pushes.Pending(request.userId); !pending.empty()) {
        answer["push"]["commands"] = std::move(pending);
    }
    return JsonResponse(answer);
}

void Packets::FixResponse(const std::string& commandName, Json response) {
    _fixedResponses[commandName] = std::move(response);
}

Json Packets::Respond(std::uint64_t userId, const Json& command, std::vector<Json>& events) {
    // Only a Refusal becomes the command's response. Any other exception leaves Serve as well and
    // fails the whole packet.
    try {
        const std::string name = TextMember(command, "cmd");
        // A fixed response replaces the execution, so the command has no effect, and even a name
        // that Execute does not know gets an answer.
        if (const auto fixed = _fixedResponses.find(name); fixed != _fixedResponses.end()) {
            return fixed->second;
        }
        return Execute(userId, name, command.value("args", Json::object()), events);
    } catch (const Refusal& refusal) {
        return ErrorDocument(refusal.Code(), refusal.what());
    }
}

Json Packets::Execute(std::uint64_t userId, const std::string& name, const Json& arguments, std::vector<Json>& events) {
    // The one command with a result of its own; the others share the empty object at the end.
    if (name == "messages.get") {
        return _messages.Messages(userId);
    }
    if (name == "sync") {
        _accounts.SaveState(userId, PlayerState(arguments));
    } else if (name == "event") {
        events.push_back(arguments);
    } else if (name == "purchase") {
        // The receipt is used as the order id and must match an order that this user has
        // validated.
        _purchases.Synchronize(userId, TextMember(arguments, "receipt"));
    } else if (name == "inbox.message.remove") {
        _inbox.Remove(userId, TextMember(arguments, "message_id"));
    } else if (name == "inbox.message.tag.add") {
        _inbox.AddTag(userId, TextMember(arguments, "message_id"), TextMember(arguments, "tag"));
    } else if (name == "inbox.message.tag.remove") {
        _inbox.RemoveTag(userId, TextMember(arguments, "message_id"), TextMember(arguments, "tag"));
    } else if (name == "messages.send") {
        _messages.Send(userId, arguments);
    } else if (name == "messages.delete") {
        _messages.Delete(userId, ListMember(arguments, "ids"));
    } else if (!IsNotice(name)) {
        throw Refusal(Status::BadRequest, "There is no command \"" + name + "\".");
    }
    return Json::object();
}

} // namespace LocalServer

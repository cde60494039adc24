/*
 * Keeps a bounded queue of requests and answers questions about what they carried. `Add` hands out
 * a running number that `SetStatus` later turns back into a position in the queue. The searches
 * copy the exchanges under the lock and parse the JSON afterwards, without holding it.
 */
#include "server/control/journal.h"

#include "server/http/json.h"

namespace LocalServer {
namespace {

bool Has(const Json& object, const char* key, const std::string& text) {
    // `find` gives `end` for a value that is not an object, so malformed entries simply do not
    // match.
    const auto found = object.find(key);
    return found != object.end() && *found == text;
}

Json ListIn(const Exchange& exchange, const char* key) {
    try {
        // A body that is not JSON, or whose member is not a list, counts as holding no entries, so
        // one bad request does not spoil a search.
        return ListMember(Parse(exchange.body), key);
    } catch (const Refusal&) {
        return Json::array();
    }
}

} // namespace

std::vector<Exchange> Journal::All() const {
    const std::scoped_lock lock(_mutex);
    return {_exchanges.begin(), _exchanges.end()};
}

std::vector<Exchange> Journal::To(const std::string& path) const {
    const std::scoped_lock lock(_mutex);
    std::vector<Exchange> found;
    for (const Exchange& exchange : _exchanges) {
        if (exchange.path == path) {
            found.push_back(exchange);
        }
    }
    return found;
}

std::vector<std::string> Journal::Commands(const std::string& name) const {
    std::vector<std::string> found;
    // `To` takes the lock itself; locking here as well would deadlock, as the mutex is not
    // recursive.
    for (const Exchange& packet : To("packet")) {
        for (const Json& command : ListIn(packet, "commands")) {
            if (Has(command, "cmd", name)) {
                found.push_back(Write(command));
            }
        }
    }
    return found;
}

std::vector<std::string> Journal::Events(const std::string& type) const {
    std::vector<std::string> found;
    for (const Exchange& exchange : All()) {
        const bool isPacket = exchange.path == "packet";
        for (const Json& entry : ListIn(exchange, isPacket ? "commands" : "events")) {
            // The presence of "args" is checked first because reading a missing key of a constant
            // object is undefined.
            if (isPacket && !(Has(entry, "cmd", "event") && entry.contains("args"))) {
                continue;
            }
            const Json& event = isPacket ? entry["args"] : entry;
            if (Has(event, "type", type)) {
                found.push_back(Write(event));
            }
        }
    }
    return found;
}

void Journal::Clear() {
    const std::scoped_lock lock(_mutex);
    // Numbers given out before the clearing now lie below `_firstEntry`, so a late `SetStatus`
    // ignores them instead of marking a newer request.
    _firstEntry += _exchanges.size();
    _exchanges.clear();
}

std::uint64_t Journal::Add(const Request& request) {
    const std::scoped_lock lock(_mutex);
    if (_capacity == 0) {
        // The number returned is already below `_firstEntry`, so `SetStatus` will find nothing to
        // change.
        return _firstEntry++;
    }
    if (_exchanges.size() == _capacity) {
        _exchanges.pop_front();
        ++_firstEntry;
    }
    _exchanges.push_back({request});
    // `_firstEntry` is the number of the front element. With a capacity of 2, the third call drops
    // entry 0, raises `_firstEntry` to 1 and returns 1 + 2 - 1 = 2.
    return _firstEntry + _exchanges.size() - 1;
}

void Journal::SetStatus(std::uint64_t entry, int status) {
    const std::scoped_lock lock(_mutex);
    if (entry >= _firstEntry) {
        _exchanges[entry - _firstEntry].status = status;
    }
}

} // namespace LocalServer

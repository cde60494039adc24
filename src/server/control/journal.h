#pragma once

#include "server/http/message.h"

#include <deque>
#include <mutex>
#include <vector>

namespace LocalServer {

/// A request and the status that answered it, which is 0 while it waits.
struct Exchange : Request {
    int status = 0;
};

/// Remembers the latest requests, in memory only, so that a test can see what the client sent.
class Journal {
public:
    /// Keeps the latest `capacity` requests; with 0 it keeps none, and finds none.
    explicit Journal(std::size_t capacity) : _capacity(capacity) {}

    std::vector<Exchange> All() const;
    /// The requests to one path, such as "packet", oldest first.
    std::vector<Exchange> To(const std::string& path) const;
    /// The JSON of every command of this name that a packet carried.
    std::vector<std::string> Commands(const std::string& name) const;
    /// The JSON, with "type" and "data", of every analytics event of this type, tracked or sent as a command.
    std::vector<std::string> Events(const std::string& type) const;
    void Clear();

    /// Returns the number by which `SetStatus` finds the entry.
    std::uint64_t Add(const Request& request);
    void SetStatus(std::uint64_t entry, int status);

private:
    mutable std::mutex _mutex;
    std::size_t _capacity;
    std::deque<Exchange> _exchanges;
    std::uint64_t _firstEntry = 0;
};

} // namespace LocalServer

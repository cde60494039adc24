/*
 * Reads the given time source, or the system clock when that is empty, and adds an offset that
 * each SetOffset call replaces rather than adds to.
 */
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace LocalServer {

/// The server's time in seconds since 1970.
class Clock {
public:
    explicit Clock(std::function<std::int64_t()> source) : _source(std::move(source)) {}

    std::int64_t Now() const { return (_source ? _source() : std::time(nullptr)) + _offset; }
    void SetOffset(std::int64_t seconds) { _offset = seconds; }

private:
    std::function<std::int64_t()> _source;
    std::int64_t _offset = 0;
};

} // namespace LocalServer

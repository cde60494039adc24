/*
 * Walks the arguments once from left to right and writes each value into the options as it is
 * read, so a repeated option keeps its last value and a later error leaves the earlier ones
 * applied.
 */
#include "server/command_line.h"

#include <charconv>
#include <stdexcept>

namespace LocalServer {
namespace {

int ParsePort(const std::string& text) {
    std::uint16_t port = 0;
    // The 16-bit target bounds the range: "65536" is out of range and "-1" does not parse, while
    // "80a" stops early and fails the test of `end`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("\"" + text + "\" is not a port number.");
    }
    return port;
}

} // namespace

bool ReadCommandLine(const std::vector<std::string>& arguments, Options& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Moves the loop on to the value, so it may be called only once per option. `name` still
        // refers to the option itself. After `--database`, even "--help" is taken as a value.
        const auto value = [&] {
            if (++i == arguments.size()) {
                throw std::runtime_error(name + " needs a value.");
            }
            return arguments[i];
        };
        if (name == "--help") {
            return false;
        }
        if (name == "--port") {
            options.port = ParsePort(value());
        } else if (name == "--rooms-port") {
            options.roomServicePort = ParsePort(value());
        } else if (name == "--database") {
            options.databasePath = value();
        } else if (name == "--variant") {
            options.variant = value();
        } else {
            throw std::runtime_error("Unknown option " + name + "; see --help.");
        }
    }
    return true;
}

} // namespace LocalServer

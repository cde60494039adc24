#pragma once

#include <string>

namespace Host {

/// A text of the platform's own dialogs, in the two languages that the game speaks; any other language reads it in
/// English.
struct DialogText {
    const char* English;
    const char* Spanish;

    /// `language` as the game or the desktop names it, with or without its region: "es", "es-ES", "es_MX".
    std::string In(const std::string& language) const;
};

} // namespace Host

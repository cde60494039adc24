/*
 * Converts between layer names and ids by position in one fixed list. The lookups by name share
 * Find and differ only in how they answer an unknown name.
 */
#include "engine/render/sorting_layer.h"

#include "engine/core/exception.h"

#include <algorithm>
#include <array>

namespace Velder::SortingLayer {
namespace {

// The order sets the ids, so inserting a name shifts those after it; one put before "Default" also
// changes `kIndexOfDefault`.
constexpr std::array<std::string_view, 10> kNames = {
    "Sky", "Background", "Default", "Board", "SlotBack", "Chips", "SlotFront", "Foreground", "Effects", "Overlay",
};
constexpr int kIndexOfDefault = 2;

} // namespace

std::optional<int> Find(std::string_view name) {
    const auto found = std::ranges::find(kNames, name);
    if (found == kNames.end()) {
        return std::nullopt;
    }
    // "Sky" gives 0 - 2 = -2 and "Chips" gives 5 - 2 = 3.
    return static_cast<int>(found - kNames.begin()) - kIndexOfDefault;
}

int NameToId(std::string_view name) {
    return Find(name).value_or(kDefault);
}

int Require(std::string_view name) {
    if (const std::optional<int> id = Find(name)) {
        return *id;
    }
    throw ArgumentException("There is no sorting layer \"" + std::string(name) + "\"");
}

std::string IdToName(int id) {
    // Known ids run from -2 to 7.
    const bool known = id >= -kIndexOfDefault && id < std::ssize(kNames) - kIndexOfDefault;
    return known ? std::string(kNames[id + kIndexOfDefault]) : std::string();
}

} // namespace Velder::SortingLayer

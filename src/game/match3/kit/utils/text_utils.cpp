/*
 * Text helpers for display names, random keys and the parsing of values written as text.
 * ParseGroups splits a text by a regular expression into strings, and RequireInt and RequireFloat
 * turn single strings into numbers; all three report bad input with a FormatException.
 */
#include "game/match3/kit/utils/text_utils.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"

#include <chrono>
#include <random>
#include <regex>
#include <unordered_map>

namespace Ondrel::GameCore::Utils {

std::string NameFormat(std::string_view name) {
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Only ASCII capitals count, and each one in a run gets its own blank: "HTTPCode" becomes
        // "H T T P Code".
        if (i > 0 && name[i] >= 'A' && name[i] <= 'Z') {
            spaced += ' ';
        }
        spaced += name[i];
    }
    return spaced;
}

// The suffix is tested on what the prefix left, so the two cannot claim the same characters.
// "SlotIceTag" without "Slot" and "Tag" gives "Ice".
std::string NameFormat(std::string_view name, std::string_view prefix, std::string_view suffix, bool addSpaces) {
    if (!prefix.empty() && name.starts_with(prefix)) {
        name.remove_prefix(prefix.size());
    }
    if (!suffix.empty() && name.ends_with(suffix)) {
        name.remove_suffix(suffix.size());
    }
    return addSpaces ? NameFormat(name) : std::string(name);
}

std::string GenerateKey(int length) {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    std::mt19937 generator(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The distribution includes both ends, hence the size less one. A length of zero or less gives
    // an empty key.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string key;
    for (int i = 0; i < length; ++i) {
        key += alphabet[pick(generator)];
    }
    return key;
}

std::vector<std::string> ParseGroups(std::string_view raw, const char* pattern, std::string_view typeName,
                                     std::string_view form) {
    // A level names hundreds of cells, and compiling the expression costs far more than matching it.
    static thread_local std::unordered_map<std::string, std::regex> compiled;
    // Keyed by the pattern's text, not its pointer, so equal patterns at different addresses share
    // one expression. Each thread has its own map and needs no lock.
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        found = compiled.emplace(pattern, std::regex(pattern)).first;
    }
    const std::regex& expression = found->second;
    std::match_results<std::string_view::const_iterator> match;
    // A search, not a full match: text around the match is accepted unless the pattern anchors
    // itself.
    if (!std::regex_search(raw.begin(), raw.end(), match, expression)) {
        throw Velder::FormatException("Can't to parse \"" + std::string(raw) + "\" to " + std::string(typeName) +
                                      " format. It must have next format: " + std::string(form));
    }
    std::vector<std::string> groups;
    // Group 0 is the whole match and is left out. An optional group that took no part gives an
    // empty string, so the later groups keep their positions.
    for (std::size_t i = 1; i < match.size(); ++i) {
        groups.push_back(match[i].str());
    }
    return groups;
}

// Turns the parser's empty result into an exception, so callers need no check of their own.
int RequireInt(std::string_view text) {
    if (const std::optional<int> value = Velder::ParseInt(text)) {
        return *value;
    }
    throw Velder::FormatException("The number " + std::string(text) + " is outside the range of an int");
}

float RequireFloat(std::string_view text) {
    if (const std::optional<float> value = Velder::ParseFloat(text)) {
        return *value;
    }
    throw Velder::FormatException("The text " + std::string(text) + " is not a number");
}

} // namespace Ondrel::GameCore::Utils

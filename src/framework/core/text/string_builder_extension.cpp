/*
 * Appends to, searches and cuts a `std::string`, checking positions first so that bad arguments
 * surface as engine exceptions.
 */
#include "framework/core/text/string_builder_extension.h"

#include "engine/core/exception.h"

#include <fmt/core.h>

using namespace Velder;

namespace Tessaro::Utils::StringBuilderExtension {

void Append(std::string& builder, std::span<const std::string> strList) {
    for (const std::string& text : strList) {
        builder += text;
    }
}

bool IsNullOrEmpty(const std::string& builder) {
    return builder.empty();
}

int IndexOf(const std::string& sb, std::string_view value, int startIndex) {
    if (value.empty()) {
        throw ArgumentException("The text to look for is empty.");
    }
    // A start equal to the size is allowed; nothing can be found there, so the result is -1.
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) > sb.size()) {
        throw OutOfRangeException(fmt::format("The search starts at {}, outside a text of {}.", startIndex, sb.size()));
    }
    // The result counts from the start of the text: `bc` in `abcabc`, searched from 2, gives 4.
    const std::size_t found = sb.find(value, startIndex);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

std::string Substring(const std::string& sb, int startingIndex, int length) {
    // Widening before the addition keeps the sum from overflowing an `int`. In a text of 6, start
    // 4 with length 2 passes, and with length 3 it reaches 7 and throws.
    if (startingIndex < 0 || length < 0 || static_cast<std::size_t>(startingIndex) + length > sb.size()) {
        throw OutOfRangeException(
            fmt::format("{} characters from {} do not lie inside a text of {}.", length, startingIndex, sb.size()));
    }
    return sb.substr(startingIndex, length);
}

} // namespace Tessaro::Utils::StringBuilderExtension

#include "framework/core/base/app_version.h"

#include <algorithm>
#include <fmt/core.h>
#include <optional>

namespace Tessaro::Base {
namespace {

using Parts = std::array<int, 4>;

bool IsValid(const Parts& parts) {
    return std::ranges::none_of(parts, [](int part) { return part < 0; });
}

std::optional<Parts> ParseVersionString(std::string_view text) {
    Parts parts{};
    std::size_t index = 0;
    for (const char character : text) {
        if (character >= '0' && character <= '9') {
            parts[index] = static_cast<int>(static_cast<unsigned>(parts[index]) * 10 + (character - '0'));
        } else if (character != '.' || ++index == parts.size()) {
            return std::nullopt;
        }
    }
    return index > 0 ? std::optional(parts) : std::nullopt;
}

std::string CreateVersionString(int major, int minor, int revision, int build) {
    if (build > 0) {
        return fmt::format("{}.{}.{}.{}", major, minor, revision, build);
    }
    if (revision > 0) {
        return fmt::format("{}.{}.{}", major, minor, revision);
    }
    return fmt::format("{}.{}", major, minor);
}

} // namespace

const AppVersion AppVersion::Zero(0, 0);

AppVersion::AppVersion(std::string_view versionStr) {
    if (const auto parts = ParseVersionString(versionStr); parts && IsValid(*parts)) {
        _text = versionStr;
        _parts = *parts;
    }
}

AppVersion::AppVersion(int major, int minor, int revision, int build) {
    if (const Parts parts{major, minor, revision, build}; IsValid(parts)) {
        _text = CreateVersionString(major, minor, revision, build);
        _parts = parts;
    }
}

AppVersion& AppVersion::Parse(std::string_view versionStr) {
    if (*this != Zero) {
        *this = AppVersion(versionStr);
    }
    return *this;
}

int AppVersion::CompareTo(const AppVersion& value) const {
    if (*this == value) {
        return 0;
    }
    return *this > value ? 1 : -1;
}

int AppVersion::GetHashCode() const {
    return Major() << 28 | (Minor() & 0xFF) << 20 | (Revision() & 0xFF) << 12 | (Build() & 0xFF);
}

} // namespace Tessaro::Base

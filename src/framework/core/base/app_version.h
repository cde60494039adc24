#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

namespace Tessaro::Base {

/// A version number, Major.Minor.Revision.Build. Anything unreadable or negative is the zero version.
class AppVersion {
public:
    static const AppVersion Zero;

    /// Needs two to four parts; the text is kept as it was written.
    explicit AppVersion(std::string_view versionStr);
    AppVersion(int major, int minor, int revision = 0, int build = 0);

    int Major() const { return _parts[0]; }
    int Minor() const { return _parts[1]; }
    int Revision() const { return _parts[2]; }
    int Build() const { return _parts[3]; }

    /// Reads this version anew from the text, unless it is the zero version.
    AppVersion& Parse(std::string_view versionStr);
    int CompareTo(const AppVersion& value) const;
    int GetHashCode() const;
    const std::string& ToString() const { return _text; }

    bool operator==(const AppVersion& other) const { return _parts == other._parts; }
    bool operator==(std::string_view other) const { return *this == AppVersion(other); }
    std::strong_ordering operator<=>(const AppVersion& other) const { return _parts <=> other._parts; }
    std::strong_ordering operator<=>(std::string_view other) const { return *this <=> AppVersion(other); }

private:
    std::string _text = "0.0";
    std::array<int, 4> _parts{};
};

} // namespace Tessaro::Base

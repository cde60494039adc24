#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velder {

/// The values among which an `enum class` is searched for its names. Specialise it for one that has others.
template <class E>
struct EnumRange {
    static constexpr int Min = -1;
    static constexpr int Max = 128;
};

namespace Detail {

/// The names of an enumeration, cut out of the compiler's spelling of a template argument list.
class EnumTable {
public:
    EnumTable(std::string_view signature, int firstValue);

    std::string NameOf(int value) const;
    std::optional<int> ValueOf(std::string_view name, bool ignoreCase) const;

    std::vector<std::pair<int, std::string>> entries;
};

template <auto... Values>
const char* Spell() {
    return __PRETTY_FUNCTION__;
}

template <class E, int... Offsets>
const char* SpellAll(std::integer_sequence<int, Offsets...>) {
    return Spell<static_cast<E>(EnumRange<E>::Min + Offsets)...>();
}

template <class E>
const EnumTable& TableOf() {
    static const EnumTable table(
        SpellAll<E>(std::make_integer_sequence<int, EnumRange<E>::Max - EnumRange<E>::Min + 1>()), EnumRange<E>::Min);
    return table;
}

} // namespace Detail

/// The enumerator's name, or the number when the value has none.
template <class E>
std::string EnumName(E value) {
    return Detail::TableOf<E>().NameOf(static_cast<int>(value));
}

template <class E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    const std::optional<int> value = Detail::TableOf<E>().ValueOf(name, ignoreCase);
    return value ? std::optional<E>(static_cast<E>(*value)) : std::nullopt;
}

/// In rising order.
template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : Detail::TableOf<E>().entries) {
        values.push_back(static_cast<E>(entry.first));
    }
    return values;
}

} // namespace Velder

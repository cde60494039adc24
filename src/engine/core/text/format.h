#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Velder {

/// One value for `Format`.
class FormatArgument {
public:
    FormatArgument(std::string text) : _text(static_cast<std::string&&>(text)) {}
    FormatArgument(std::string_view text) : _text(text) {}
    FormatArgument(const char* text) : _text(text) {}
    FormatArgument(char character) : _text(1, character) {}
    FormatArgument(bool value) : _text(value ? "True" : "False") {}
    FormatArgument(float value) : _kind(Kind::Float), _real(value) {}
    FormatArgument(double value) : _kind(Kind::Double), _real(value) {}
    template <class T>
        requires std::is_integral_v<T>
    FormatArgument(T value) : _kind(Kind::Integer), _text(std::to_string(value)), _bits(value) {}

    /// `format` is empty, one of F, N, D, X, P and G with an optional precision, or a picture such as "0.0#".
    std::string ToString(std::string_view format = {}) const;

private:
    enum class Kind { Text, Integer, Float, Double };

    Kind _kind = Kind::Text;
    std::string _text;
    std::uint64_t _bits = 0;
    double _real = 0;
};

/// Fills "{0}", "{1,5}", "{0:F2}" and "{0:000}"; "{{" and "}}" are braces. It is safe with a downloaded text: a
/// placeholder that is malformed or has no argument stays as it stands.
std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
    const FormatArgument list[] = {FormatArgument(arguments)..., ""};
    return FormatList(format, {list, sizeof...(Args)});
}

/// The same in every locale: 7 significant digits for a float, 15 for a double, "True" and "False".
std::string ToText(const FormatArgument& value, std::string_view format = {});

/// These take surrounding white space and a sign, and give none for anything else, or when out of range.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<std::uint64_t> ParseUnsignedLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

} // namespace Velder

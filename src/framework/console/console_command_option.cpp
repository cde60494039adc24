#include "framework/console/console_command_option.h"

#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

#include <cstdint>

namespace Tessaro::Console {

namespace {

bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

/// Counts wrap around at 32 bits.
int WrappingSum(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

std::vector<std::string> ConsoleCommandOption::Names() const {
    return Velder::Strings::Split(Config, NameSeparatorChar);
}

std::string ConsoleCommandOption::Name() const {
    return Names().back();
}

bool ConsoleCommandOption::HasName(std::string_view name) const {
    for (const std::string& own : Names()) {
        if (own == name) {
            return true;
        }
    }
    return false;
}

int ConsoleCommandOption::IntValue() const {
    const std::optional<std::string>& value = Value();
    if (!value) {
        return 0;
    }
    return Velder::ParseInt(*value).value_or(1);
}

bool ConsoleCommandOption::BoolValue() const {
    const std::optional<std::string>& value = Value();
    return value && !Velder::Strings::EqualsIgnoreCase(*value, FalseString);
}

std::optional<std::vector<std::string>> ConsoleCommandOption::ListValue() const {
    const std::optional<std::string>& value = Value();
    if (!value) {
        return std::nullopt;
    }
    return Velder::Strings::Split(*value, ValueSeparatorChar);
}

void ConsoleCommandOption::AddValue(const std::optional<std::string>& value) {
    if (!_value) {
        _value = value;
        return;
    }
    if (_value->empty() && IsEmpty(value)) {
        _value = TwoString;
        return;
    }
    const std::optional<int> stored = Velder::ParseInt(*_value);
    if (stored && IsEmpty(value)) {
        _value = std::to_string(WrappingSum(*stored, 1));
        return;
    }
    const std::optional<int> given = value ? Velder::ParseInt(*value) : std::nullopt;
    if (stored && given) {
        _value = std::to_string(WrappingSum(*stored, *given));
        return;
    }
    *_value += ValueSeparatorChar;
    *_value += value.value_or("");
}

Velder::Ref<ConsoleCommandOption> ConsoleCommandOption::WithDescription(std::string desc) {
    Description = std::move(desc);
    return this;
}

Velder::Ref<ConsoleCommandOption> ConsoleCommandOption::WithDefaultValue(std::string val) {
    DefaultValue = std::move(val);
    return this;
}

} // namespace Tessaro::Console

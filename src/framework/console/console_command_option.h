#pragma once

#include "engine/core/object.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Console {

/// One option of a command, under one or more names. Values given in several places add up: repeated flags count,
/// numbers sum, and other texts are listed.
class ConsoleCommandOption : public Velder::Object {
public:
    static constexpr char NameSeparatorChar = '|';
    static constexpr char ValueSeparatorChar = ',';
    static constexpr const char* TwoString = "2";
    static constexpr const char* FalseString = "false";

    /// The names separated by "|", as in "*|command".
    explicit ConsoleCommandOption(std::string config) : Config(std::move(config)) {}

    std::vector<std::string> Names() const;
    /// The last of the names.
    std::string Name() const;
    bool HasName(std::string_view name) const;

    /// The given value, else the default one.
    const std::optional<std::string>& Value() const { return _value ? _value : DefaultValue; }
    /// 0 without a value, 1 for a value that is not a number.
    int IntValue() const;
    /// True for any value but "false".
    bool BoolValue() const;
    std::optional<std::vector<std::string>> ListValue() const;

    /// Adds a given value to what the option holds already.
    void AddValue(const std::optional<std::string>& value);

    Velder::Ref<ConsoleCommandOption> WithDescription(std::string desc);
    Velder::Ref<ConsoleCommandOption> WithDefaultValue(std::string val);

    std::string Config;
    std::optional<std::string> Description;
    std::optional<std::string> DefaultValue;

private:
    std::optional<std::string> _value;
};

} // namespace Tessaro::Console

#pragma once

#include "engine/core/delegate.h"
#include "framework/console/console_command_option.h"

namespace Tessaro::Console {

class ConsoleCommand;

using ConsoleCommandDelegate = Velder::Callback<const Velder::Ref<ConsoleCommand>&>;

/// What one or more command words do, with the options that they take. Its options keep their values from run to run.
class ConsoleCommand : public Velder::Object {
public:
    static constexpr const char* WildcardString = "*";
    static constexpr char OptionStartChar = '-';
    static constexpr char OptionValueOperator = '=';
    static constexpr char ArgSeparator = ' ';

    ~ConsoleCommand() override = default;

    /// Called when the command is added to an application.
    virtual void Define() {}
    virtual void Execute();

    Velder::Ref<ConsoleCommand> WithOption(const Velder::Ref<ConsoleCommandOption>& opt);
    Velder::Ref<ConsoleCommand> WithOptions(const std::vector<Velder::Ref<ConsoleCommandOption>>& opts);
    Velder::Ref<ConsoleCommand> WithDescription(std::string desc);
    Velder::Ref<ConsoleCommand> WithDelegate(ConsoleCommandDelegate dlg);

    /// The first option with that among its names, or none.
    Velder::Ref<ConsoleCommandOption> operator[](std::string_view name) const;

    /// Fills the options from the arguments that follow the command words. Plain arguments go to "*" when the
    /// command has such an option, else to the options named by their position: "0", "1" and so on.
    void SetOptionValues(const std::vector<std::string>& args);
    /// Whether an option has exactly that name. A flag that matches none may still be one name repeated ("-vvv").
    bool SetOptionValue(const std::string& name, const std::optional<std::string>& value);

    auto begin() const { return _options.begin(); }
    auto end() const { return _options.end(); }

    ConsoleCommandDelegate Delegate;
    std::optional<std::string> Description;
    std::optional<std::vector<std::string>> Arguments;

private:
    std::vector<Velder::Ref<ConsoleCommandOption>> _options;
};

} // namespace Tessaro::Console

#pragma once

#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "framework/console/console_command.h"

namespace Tessaro::Console {

class ConsoleHelpCommand;

/// A command-line program: named commands, options that all of them take, and a built-in help. A name pattern is
/// one or more aliases separated by "|"; an alias of several words is also accepted with dashes for the blanks.
class ConsoleApplication : public Velder::Object {
public:
    ConsoleApplication();

    /// A plain command when none is given. An entry of that exact pattern is replaced in place.
    Velder::Ref<ConsoleCommand> AddCommand(const std::string& name, Velder::Ref<ConsoleCommand> cmd = nullptr);
    /// Every command receives it, those added before and those added after.
    Velder::Ref<ConsoleCommandOption> AddOption(const Velder::Ref<ConsoleCommandOption>& opt);

    /// By exact name pattern.
    Velder::Ref<ConsoleCommand> operator[](const std::string& pattern) const { return _cmds.GetOr(pattern); }
    void SetCommand(const std::string& pattern, const Velder::Ref<ConsoleCommand>& cmd) { _cmds.Set(pattern, cmd); }

    /// The command that these words name, or none.
    Velder::Ref<ConsoleCommand> FindCommand(const std::string& name) const;
    /// The command named by the first arguments, and how many of them name it.
    std::pair<int, Velder::Ref<ConsoleCommand>> FindCommand(const std::vector<std::string>& args) const;

    /// Throws `ConsoleException` when no command matches, and passes on what the command throws.
    void Run(std::vector<std::string> args);
    void ShowHelp();

    /// (name pattern, command), in the order in which the patterns were first added.
    auto begin() const { return _cmds.begin(); }
    auto end() const { return _cmds.end(); }

    std::string Name;
    std::optional<std::string> Description;
    std::optional<std::string> HelpText;
    Velder::Event<const Velder::Ref<ConsoleCommand>&> BeforeCommandExecute;
    Velder::Ref<ConsoleCommand> CurrentCommand;

private:
    Velder::OrderedMap<std::string, Velder::Ref<ConsoleCommand>> _cmds;
    std::vector<Velder::Ref<ConsoleCommandOption>> _options;
    Velder::Ref<ConsoleHelpCommand> _helpCmd;
};

} // namespace Tessaro::Console

#include "framework/console/console_application.h"

#include "engine/core/text/strings.h"
#include "framework/console/console_exception.h"
#include "framework/console/console_help_command.h"

#include <filesystem>
#include <system_error>

namespace Tessaro::Console {

using namespace Velder;

namespace {

std::string RunningProgramName() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("console") : program.filename().string();
}

std::vector<std::string> Aliases(const std::string& pattern) {
    return Strings::Split(pattern, ConsoleCommandOption::NameSeparatorChar);
}

} // namespace

ConsoleApplication::ConsoleApplication()
    : Name(RunningProgramName()), _helpCmd(Make<ConsoleHelpCommand>(Weak<ConsoleApplication>(this))) {
    AddCommand("help|--help", _helpCmd);
}

Ref<ConsoleCommand> ConsoleApplication::AddCommand(const std::string& name, Ref<ConsoleCommand> cmd) {
    if (!cmd) {
        cmd = Make<ConsoleCommand>();
    }
    cmd->WithOptions(_options);
    cmd->Define();
    _cmds.Set(name, cmd);
    return cmd;
}

Ref<ConsoleCommandOption> ConsoleApplication::AddOption(const Ref<ConsoleCommandOption>& opt) {
    for (const auto& [pattern, cmd] : _cmds) {
        cmd->WithOption(opt);
    }
    _options.push_back(opt);
    return opt;
}

Ref<ConsoleCommand> ConsoleApplication::FindCommand(const std::string& name) const {
    return FindCommand(Strings::Split(name, ConsoleCommand::ArgSeparator)).second;
}

std::pair<int, Ref<ConsoleCommand>> ConsoleApplication::FindCommand(const std::vector<std::string>& args) const {
    if (args.empty()) {
        return {0, nullptr};
    }
    for (const auto& [pattern, cmd] : _cmds) {
        for (const std::string& alias : Aliases(pattern)) {
            if (alias.find(ConsoleCommand::ArgSeparator) != std::string::npos &&
                args.front() == Strings::Replace(alias, " ", "-")) {
                return {1, cmd};
            }
        }
    }
    std::pair<int, Ref<ConsoleCommand>> best{0, nullptr};
    for (const auto& [pattern, cmd] : _cmds) {
        for (const std::string& alias : Aliases(pattern)) {
            const std::vector<std::string> words = Strings::Split(alias, ConsoleCommand::ArgSeparator);
            int count = 0;
            while (count < static_cast<int>(words.size()) && count < static_cast<int>(args.size()) &&
                   args[count] == words[count]) {
                ++count;
            }
            if (count > best.first) {
                best = {count, cmd};
            }
        }
    }
    return best;
}

void ConsoleApplication::Run(std::vector<std::string> args) {
    CurrentCommand = nullptr;
    if (args.empty()) {
        CurrentCommand = _helpCmd;
    } else {
        const auto [used, cmd] = FindCommand(args);
        CurrentCommand = cmd;
        args.erase(args.begin(), args.begin() + used);
    }
    if (!CurrentCommand) {
        throw ConsoleException("Could not find any valid command");
    }
    // The command may replace the current one, by showing help for instance.
    const Ref<ConsoleCommand> command = CurrentCommand;
    command->SetOptionValues(args);
    BeforeCommandExecute.Raise(command);
    command->Execute();
}

void ConsoleApplication::ShowHelp() {
    if (CurrentCommand != _helpCmd) {
        CurrentCommand = _helpCmd;
        _helpCmd->Execute();
    }
}

} // namespace Tessaro::Console

#include "framework/console/console_help_command.h"

#include "framework/console/console_application.h"
#include "framework/console/console_exception.h"
#include "framework/console/console_utils.h"

namespace Tessaro::Console {

using namespace Velder;

void ConsoleHelpCommand::Define() {
    Description = "show help about the console application";
    WithOption(Make<ConsoleCommandOption>("*|command")->WithDescription("the command to show help for"));
}

void ConsoleHelpCommand::Execute() {
    const Ref<ConsoleApplication> app = _app;
    ConsoleUtils::WriteOutput(app->Name + "\n----\n");
    if (app->Description) {
        ConsoleUtils::WriteOutput(*app->Description + "\n\n");
    }
    if (app->HelpText) {
        ConsoleUtils::WriteOutput(*app->HelpText + "\n\n");
    }
    const std::string c = (*this)["command"]->Value().value_or("");
    if (c.empty()) {
        for (const auto& [pattern, cmd] : *app) {
            ConsoleUtils::WriteOutput(pattern + ": " + cmd->Description.value_or("") + "\n");
        }
        return;
    }
    const Ref<ConsoleCommand> cmd = app->FindCommand(c);
    if (!cmd) {
        throw ConsoleException("Could not find the command");
    }
    ConsoleUtils::WriteOutput(c + ": " + cmd->Description.value_or("") + "\n----\n");
    for (const Ref<ConsoleCommandOption>& option : *cmd) {
        ConsoleUtils::WriteOutput(option->Config + ": " + option->Description.value_or("") + "\n");
    }
}

} // namespace Tessaro::Console

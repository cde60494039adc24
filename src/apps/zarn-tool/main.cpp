/*
 * Runs developer commands from the command line; the one set up here compares two version numbers.
 * The main function registers options, the command and a hook, and Run then works through the
 * arguments: SetVerbosity is hooked in before a command, and CompareVersions is the command's
 * delegate. Failures come back as exceptions, which are printed and turned into an exit code.
 */
#include "framework/console/console_application.h"
#include "framework/console/console_exception.h"
#include "framework/console/console_utils.h"
#include "framework/core/base/app_version.h"

#include <exception>

using namespace Tessaro::Console;

namespace {

void CompareVersions(const Velder::Ref<ConsoleCommand>& command) {
    const std::optional<std::string>& first = (*command)["first"]->Value();
    const std::optional<std::string>& second = (*command)["second"]->Value();
    if (!first || !second) {
        throw ConsoleException("version compare needs two versions");
    }
    const Tessaro::Base::AppVersion a(*first);
    const Tessaro::Base::AppVersion b(*second);
    // Equality is asked only once less-than has failed, so what is left is greater.
    const char* relation = a < b ? "<" : (a == b ? "=" : ">");
    ConsoleUtils::WriteInfoLine("{0} {1} {2}", *first, relation, *second);
}

void SetVerbosity(const Velder::Ref<ConsoleCommand>& command) {
    // Without the option in the command the level stays as it was.
    if (const Velder::Ref<ConsoleCommandOption> verbose = (*command)["verbose"]) {
        ConsoleUtils::Verbose = verbose->IntValue();
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto app = Velder::Make<ConsoleApplication>();
    app->Description = "Developer commands for the game's data and releases.";
    app->AddOption(Velder::Make<ConsoleCommandOption>("v|verbose")->WithDescription("more output; repeat for more"));
    app->AddCommand("version compare")
        ->WithDescription("compare two version numbers, major.minor.revision.build")
        ->WithOption(Velder::Make<ConsoleCommandOption>("0|first")->WithDescription("the first version"))
        ->WithOption(Velder::Make<ConsoleCommandOption>("1|second")->WithDescription("the second version"))
        ->WithDelegate(&CompareVersions);
    app->BeforeCommandExecute.Add(&SetVerbosity);
    try {
        app->Run({argv + 1, argv + argc});
    } catch (const ConsoleException& failure) {
        ConsoleUtils::WriteException(failure);
        // A ConsoleException, such as the one for a missing version, gives 2; other standard
        // exceptions give 1.
        return 2;
    } catch (const std::exception& failure) {
        ConsoleUtils::WriteException(failure, "The command failed.");
        return 1;
    }
    return 0;
}

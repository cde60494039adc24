/*
 * Checks the command line framework from argument words to printed text. Most cases run inside the
 * process: the fixture builds an application with three commands, splits a line into words, runs
 * it with standard output captured, and then looks at the output, the command that ran or the
 * values of its options. The last test starts a real program and reads its output and exit status
 * instead. Options and the chosen command are state of the application, so the order of runs
 * matters unless Restart is called between them.
 */
#include "framework/console/console_application.h"
#include "framework/console/console_exception.h"
#include "framework/console/console_utils.h"
#include "support/program_output.h"

#include <gtest/gtest.h>

using namespace Tessaro::Console;
using Velder::Make;
using Velder::Ref;

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        // At the last word find returns npos, which min turns into the line's length. For "config
        // set" the words end at 6 and 10, and start then becomes 11, which stops the loop. An
        // empty line gives no words; two spaces in a row would give an empty one.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

/// An application whose commands record that they ran.
class Console : public ::testing::Test {
protected:
    /// Options keep their values from run to run, so each case starts from a new application.
    void Restart() {
        // Replaces the application but leaves ran as it was, so a test that checks ran over
        // several lines has to reset it.
        app = Make<ConsoleApplication>();
        app->Name = "tool";
        for (const char* pattern : {"config set", "config get", "build|make"}) {
            app->AddCommand(pattern)
                ->WithDescription(std::string("does ") + pattern)
                ->WithDelegate(Velder::Callback<const Ref<ConsoleCommand>&>::Unowned(
                    [this](const Ref<ConsoleCommand>& command) { ran = command; }));
        }
    }

    void SetUp() override { Restart(); }

    std::string Run(const std::string& line) {
        ::testing::internal::CaptureStdout();
        // The capture must be ended on the failing path too, because GoogleTest allows one capture
        // of standard output at a time and the next Run would start another.
        try {
            app->Run(Words(line));
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }

    std::optional<std::string> ValueAfter(const std::string& line, const std::string& option) {
        Run(line);
        // Needs a line that finds a command, since CurrentCommand is dereferenced. The result is
        // empty when the option has no value.
        return (*app->CurrentCommand)[option]->Value();
    }

    Ref<ConsoleApplication> app;
    Ref<ConsoleCommand> ran;
};

TEST_F(Console, NoArgumentsAndEitherHelpAliasShowTheCommandList) {
    const std::string list = "tool\n----\n"
                             "help|--help: show help about the console application\n"
                             "config set: does config set\n"
                             "config get: does config get\n"
                             "build|make: does build|make\n";
    for (const std::string line : {"", "help", "--help"}) {
        Restart();
        EXPECT_EQ(Run(line), list) << "'" << line << "'";
    }
}

TEST_F(Console, CommandsAreFoundByTheirWordsTheirDashedFormOrAPartialMatch) {
    struct Case {
        std::string line;
        std::string pattern;
        std::vector<std::string> rest;
    };
    // "config-get" is the dashed form of two words, and "make" is an alias. "config list" matches
    // no command in full, so the first one that starts with config takes it, and "list" is left as
    // an argument.
    const std::vector<Case> cases = {
        {"config set a b", "config set", {"a", "b"}},
        {"config-get a", "config get", {"a"}},
        {"config list", "config set", {"list"}},
        {"make -f", "build|make", {"-f"}},
    };
    for (const Case& c : cases) {
        ran = nullptr;
        Run(c.line);
        EXPECT_EQ(ran, (*app)[c.pattern]) << c.line;
        EXPECT_EQ(app->CurrentCommand->Arguments, c.rest) << c.line;
    }
}

TEST_F(Console, AnUnknownCommandRunsNothing) {
    bool before = false;
    app->BeforeCommandExecute.Add(Velder::Callback<const Ref<ConsoleCommand>&>::Unowned(
        [&before](const Ref<ConsoleCommand>&) { before = true; }));
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and throws again, so that EXPECT_THROW can
                // check the type.
                Run("deploy now");
            } catch (const ConsoleException& failure) {
                EXPECT_STREQ(failure.what(), "Could not find any valid command");
                throw;
            }
        },
        ConsoleException);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(before);
}

TEST_F(Console, RepeatedOptionsAddUp) {
    struct Case {
        std::string line;
        std::string option;
        std::optional<std::string> value;
    };
    // Whole numbers are summed, other texts are joined with a comma, and a bare option counts as
    // one: -v -v gives 2 and -n=4 -n gives 5. Beside a text the bare option is an empty entry,
    // hence ",x" and "x,". The sum wraps at 32 bits, so 2147483647 + 1 gives -2147483648. A dash
    // at the end of a value is cut off.
    const std::vector<Case> cases = {
        {"-o=a -o=b", "o", "a,b"},
        {"-n=2 -n=3", "n", "5"},
        {"-v -v", "v", "2"},
        {"-v -v -v", "v", "3"},
        {"-vvv dropped", "v", "3"},
        {"-a=b-", "a", "b"},
        {"-n=2147483647 -n=1", "n", "-2147483648"},
        {"-o -o=x", "o", ",x"},
        {"-o=x -o", "o", "x,"},
        {"-n=4 -n", "n", "5"},
    };
    for (const Case& c : cases) {
        Restart();
        for (const char* name : {"o", "n", "v", "a"}) {
            (*app)["config set"]->WithOption(Make<ConsoleCommandOption>(name));
        }
        EXPECT_EQ(ValueAfter("config set " + c.line, c.option), c.value) << c.line;
    }
}

TEST_F(Console, PlainArgumentsGoToTheirPositionOrToTheWildcard) {
    const Ref<ConsoleCommand> set = (*app)["config set"];
    set->WithOption(Make<ConsoleCommandOption>("0|key"))->WithOption(Make<ConsoleCommandOption>("1|value"));
    set->WithOption(Make<ConsoleCommandOption>("o"));
    // The known option -o does not take the next word without an equals sign, so "file" goes to
    // position 0. The unknown -x does swallow "eaten", which leaves "size" for position 1.
    Run("config set -o file -x eaten size");
    EXPECT_EQ((*set)["o"]->Value(), "");
    EXPECT_EQ((*set)["key"]->Value(), "file");
    EXPECT_EQ((*set)["value"]->Value(), "size");

    const Ref<ConsoleCommand> get = (*app)["config get"];
    get->WithOption(Make<ConsoleCommandOption>("*|words"));
    Run("config get one -x two three");
    EXPECT_EQ((*get)["words"]->Value(), "one three");
}

TEST_F(Console, OptionValuesReadAsNumbersFlagsAndLists) {
    ConsoleCommandOption option("f");
    EXPECT_EQ(option.IntValue(), 0);
    EXPECT_FALSE(option.BoolValue());
    EXPECT_FALSE(option.ListValue());
    // The default is read whatever its case, so "FALSE" is false. An added empty value then
    // outranks it and counts as a set flag: true, and 1 as a number.
    option.WithDefaultValue("FALSE");
    EXPECT_FALSE(option.BoolValue());
    option.AddValue("");
    EXPECT_TRUE(option.BoolValue());
    EXPECT_EQ(option.IntValue(), 1);
    option.AddValue("b");
    EXPECT_EQ(option.ListValue(), (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(option.IntValue(), 1);
}

TEST_F(Console, OptionsOfTheApplicationReachCommandsAddedBeforeAndAfter) {
    const Ref<ConsoleCommandOption> verbose = app->AddOption(Make<ConsoleCommandOption>("v|verbose"));
    const Ref<ConsoleCommand> later = app->AddCommand("later");
    // The commands share the very same option object, so a value set through one is seen through
    // the others.
    EXPECT_EQ((*(*app)["config set"])["verbose"], verbose);
    EXPECT_EQ((*later)["v"], verbose);
    EXPECT_EQ((*(*app)["help|--help"])["verbose"], verbose);
}

TEST_F(Console, HelpForACommandListsItsOptions) {
    (*app)["config set"]->WithOption(Make<ConsoleCommandOption>("k|key")->WithDescription("what to set"));
    EXPECT_EQ(Run("help config set"), "tool\n----\nconfig set: does config set\n----\nk|key: what to set\n");
    Restart();
    EXPECT_THROW(Run("help deploy now"), ConsoleException);
}

TEST(ConsoleUtils, AnExceptionIsWrittenAsPlainText) {
    ::testing::internal::CaptureStdout();
    // Braces in the message and in the exception are printed as they stand, not treated as
    // placeholders as they are in WriteDebugLine.
    ConsoleUtils::WriteException(ConsoleException("bad {0}"), "while {reading}");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "while {reading}\nConsoleException: bad {0}\n");

    ::testing::internal::CaptureStdout();
    ConsoleUtils::WriteDebugLine("hidden {0}", 1);
    // The level is static and is not put back, so it holds for later tests in the same process.
    ConsoleUtils::Verbose = 2;
    ConsoleUtils::WriteDebugLine(2, "shown {0}", 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown 2\n");
}

std::string RunTool(const std::string& arguments, int& status) {
    // The macro must expand to a string literal, because it is joined to the space at compile
    // time.
    const Testing::ProgramOutput run = Testing::RunCommand(ZARN_TOOL_PROGRAM " " + arguments);
    status = run.status;
    return run.printed;
}

TEST(ConsoleProgram, RunsATwoWordCommandAndPrintsHelp) {
    int status = -1;
    // Parts compare as numbers, so 2 is less than 10; compared as text, "1.10" would come first.
    EXPECT_EQ(RunTool("version compare 1.2 1.10", status), "1.2 < 1.10\n");
    EXPECT_EQ(status, 0);
    const std::string help = RunTool("--help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("zarn-tool\n----\n"), std::string::npos) << help;
    EXPECT_NE(help.find("version compare: compare two version numbers"), std::string::npos) << help;
    // The partial match on "version" still reaches version compare, whose complaint is then
    // printed.
    EXPECT_EQ(RunTool("version 1.2", status), "ConsoleException: version compare needs two versions\n");
    RunTool("deploy", status);
    EXPECT_NE(status, 0);
}

} // namespace

/*
 * Checks the smallest sizes that each program accepts and the layout of its help text. Arguments
 * go through a local Parse that turns strings into the char pointers that LaunchOptions takes.
 */
#include "engine/core/exception.h"
#include "launcher/launch_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Program = LaunchOptions::Program;

LaunchOptions Parse(Program program, std::vector<std::string> arguments) {
    // The pointers lead into the strings of arguments, which is taken by value and so outlives the
    // call.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    return LaunchOptions::Parse(program, pointers);
}

TEST(LaunchOptionsTest, AWindowIsNeverAskedSmallerThanItCanBeWhileAPictureMay) {
    const LaunchOptions smallest = Parse(Program::Game, {"--size", "320x180"});
    EXPECT_EQ(smallest.width, 320);
    EXPECT_EQ(smallest.height, 180);
    // The first two miss the minimum by one pixel on one side; the third is refused here but
    // accepted for Playtest below.
    for (const char* tooSmall : {"319x180", "320x179", "160x160"}) {
        SCOPED_TRACE(tooSmall);
        EXPECT_THROW(Parse(Program::Game, {"--size", tooSmall}), Velder::ArgumentException);
    }
    const LaunchOptions picture = Parse(Program::Playtest, {"--size", "160x160"});
    EXPECT_EQ(picture.width, 160);
    EXPECT_THROW(Parse(Program::Playtest, {"--size", "159x160"}), Velder::ArgumentException);
}

// Each program's help lists its options in one run, from the first to --help, each continued by indented lines alone,
// with no line between them that would read as heading the options after it.
TEST(LaunchOptionsTest, TheHelpListsTheOptionsInOneRun) {
    for (const Program program : {Program::Game, Program::Playtest}) {
        std::istringstream usage(LaunchOptions::Usage(program));
        std::vector<std::string> options;
        bool listing = false;
        for (std::string line; std::getline(usage, line);) {
            if (line.starts_with("  --")) {
                listing = true;
                // Cuts out the name alone: in "  --help  text" the next space is at 8, so 6
                // characters from 2 give "--help".
                options.push_back(line.substr(2, line.find(' ', 2) - 2));
            } else if (listing && !line.starts_with("        ")) {
                // A line indented by less than eight spaces ends the run, which is right only
                // after --help.
                EXPECT_EQ(options.back(), "--help") << "\"" << line << "\" stands among the options";
                listing = false;
            }
        }
        ASSERT_FALSE(options.empty());
        // Also covers a run that lasts to the end of the text, where no line closes it.
        EXPECT_EQ(options.back(), "--help");
    }
}

} // namespace

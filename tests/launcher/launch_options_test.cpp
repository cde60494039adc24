#include "engine/core/exception.h"
#include "launcher/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Program = LaunchOptions::Program;

LaunchOptions Parse(Program program, std::vector<std::string> arguments) {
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
    for (const char* tooSmall : {"319x180", "320x179", "160x160"}) {
        SCOPED_TRACE(tooSmall);
        EXPECT_THROW(Parse(Program::Game, {"--size", tooSmall}), Velder::ArgumentException);
    }
    const LaunchOptions picture = Parse(Program::Playtest, {"--size", "160x160"});
    EXPECT_EQ(picture.width, 160);
    EXPECT_THROW(Parse(Program::Playtest, {"--size", "159x160"}), Velder::ArgumentException);
}

} // namespace

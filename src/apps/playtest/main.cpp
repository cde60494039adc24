/*
 * Drives the game by steps read from standard input, one a line, and prints each answer. It ends
 * with failure if a step throws or if the driver holds errors after closing.
 */
#include "launcher/driver/game_driver.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    // Declared outside the try so that the handler can name the step that failed.
    std::string step;
    try {
        const LaunchOptions options = LaunchOptions::Parse(LaunchOptions::Program::Playtest, {argv + 1, argv + argc});
        if (options.help) {
            std::cout << LaunchOptions::Usage(LaunchOptions::Program::Playtest);
            return EXIT_SUCCESS;
        }

        GameDriver driver(options);
        while (std::getline(std::cin, step)) {
            std::cout << driver.Execute(step) << std::flush;
        }
        driver.Close();
        if (!driver.Errors().empty()) {
            std::cerr << "playtest: the game logged " << driver.Errors().size() << " error(s)\n";
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << "playtest: " << (step.empty() ? "" : step + ": ") << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}

/*
 * Starts the game: it settles the options and the data folder, takes the folder's lock, opens the
 * window and the audio output, and runs the window until that returns. Objects in the try block
 * are destroyed in reverse order, so the lock outlives the launcher and the window.
 */
#include "engine/audio/audio_output.h"
#include "engine/window/window.h"
#include "host/lifecycle/lifecycle.h"
#include "launcher/allocator_settings.h"
#include "launcher/data_directory_lock.h"
#include "launcher/launcher.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ApplyAllocatorSettings();
    try {
        LaunchOptions options = LaunchOptions::Parse(LaunchOptions::Program::Game, {argv + 1, argv + argc});
        if (options.help) {
            std::fputs(LaunchOptions::Usage(LaunchOptions::Program::Game).c_str(), stdout);
            return EXIT_SUCCESS;
        }
        if (options.dataDirectory.empty()) {
            options.dataDirectory = LaunchOptions::PlayersDataDirectory();
        }
        const DataDirectoryLock onlyCopy(options.dataDirectory);
        // A folder that the game cannot write stops it before a window flashes up and closes.
        Launcher::UseDataDirectory(options.dataDirectory);

        Velder::Window window("Zarn", options.width, options.height);
        window.SetIcon("art/Brand/window_icon.png");
        // Both callbacks hold the window by reference, so they are valid only while this block
        // runs.
        Host::Lifecycle::AttachWindow({[&] { window.Minimise(); }, [&] { window.Raise(); }});
        Velder::AudioOutput::Open();
        const Launcher launcher(options);
        window.Run();
        Velder::AudioOutput::Close();
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zarn: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}

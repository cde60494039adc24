#include "engine/core/application.h"

#include "engine/core/files.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace Velder::Application {

namespace {

struct State {
    State() {
        settings.assetRoots = {InstallDirectory() + "/assets", InstallDirectory() + "/source-assets"};
        settings.streamingAssetsPath = settings.assetRoots.front() + "/streaming";
    }

    ApplicationSettings settings;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
};

State& Current() {
    static State& state = *new State;
    return state;
}

} // namespace

ApplicationSettings& Settings() {
    return Current().settings;
}

void SetDataDirectory(const std::string& path) {
    std::error_code error;
    const std::string directory = std::filesystem::absolute(path, error);
    // The progress lies in the folder itself and the downloads in its cache, and either may be locked alone: the
    // player is told the one to mend, as they gave it.
    const std::string cache = std::filesystem::path(path) / "cache";
    const std::pair<std::string, std::string> folders[] = {{directory, path}, {directory + "/cache", cache}};
    for (const auto& [folder, named] : folders) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw IOException("Cannot write to " + named + ": " + error.message());
        }
    }
    // Only a write says whether a folder takes one: permissions do not bind every user, nor show a full disk.
    for (const auto& [folder, named] : folders) {
        const std::string probe = folder + "/writable";
        try {
            Files::WriteAtomically(probe, "");
        } catch (const IOException& problem) {
            throw CannotWriteTo(named, problem);
        }
        unlink(probe.c_str());
    }
    Settings().persistentDataPath = directory;
    Settings().temporaryCachePath = directory + "/cache";
}

IOException CannotWriteTo(const std::string& path, const IOException& refused) {
    // The refused write names its own file before the reason, which is all that is kept of it.
    const std::string_view written = refused.what();
    const std::size_t colon = written.rfind(": ");
    const std::string_view reason = colon == std::string_view::npos ? written : written.substr(colon + 2);
    return IOException("Cannot write to " + path + ": " + std::string(reason));
}

std::string InstallDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string FindAsset(const std::string& path) {
    return FindAssetAmong(Settings().assetRoots, path);
}

std::string FindAssetAmong(const std::vector<std::string>& roots, const std::string& path) {
    if (Files::StaysInside(path)) {
        for (const std::string& root : roots) {
            if (std::string candidate = root + "/" + path; Files::IsFile(candidate)) {
                return candidate;
            }
        }
    }
    return {};
}

bool IsPaused() {
    return Current().paused;
}

bool IsFocused() {
    return Current().focused;
}

void SetPaused(bool paused) {
    if (std::exchange(Current().paused, paused) != paused) {
        PauseChanged().Raise(paused);
    }
}

void SetFocused(bool focused) {
    if (std::exchange(Current().focused, focused) != focused) {
        FocusChanged().Raise(focused);
    }
}

Event<bool>& PauseChanged() {
    return Current().pauseChanged;
}

Event<bool>& FocusChanged() {
    return Current().focusChanged;
}

void Quit() {
    Current().quitRequested = true;
}

bool IsQuitRequested() {
    return Current().quitRequested;
}

} // namespace Velder::Application

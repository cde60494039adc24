#include "framework/data/files/paths_manager.h"

#include "engine/core/application.h"

#include <filesystem>
#include <optional>
#include <utility>

using namespace Velder;

namespace Tessaro::IO::PathsManager {

namespace {

struct Paths {
    std::string Data;
    std::string Persistent;
    std::string StreamingAssets;
};

std::optional<Paths> paths;
Event<> loaded;

const Paths& Known() {
    if (!paths) {
        throw InvalidOperationException("Uninitialized PathsManager");
    }
    return *paths;
}

} // namespace

void Init() {
    const ApplicationSettings& settings = Application::Settings();
    paths = Paths{Application::InstallDirectory(), settings.persistentDataPath, settings.streamingAssetsPath};
    std::exchange(loaded, {}).Raise();
}

void CallOnLoaded(Delegate<void()> action) {
    if (paths) {
        action();
    } else {
        loaded.Add(std::move(action));
    }
}

std::string DataPath() {
    return Known().Data;
}

std::string AppPersistentDataPath() {
    return Known().Persistent;
}

std::string PersistentDataPath() {
    return AppPersistentDataPath();
}

std::string StreamingAssetsPath() {
    return Known().StreamingAssets;
}

std::string TemporaryDataPath() {
    return AppPersistentDataPath();
}

std::string TemporaryCachePath() {
    return TemporaryDataPath();
}

std::string Combine(const std::string& path1, const std::string& path2) {
    return path2.empty() ? path1 : (std::filesystem::path(path1) / path2).string();
}

} // namespace Tessaro::IO::PathsManager

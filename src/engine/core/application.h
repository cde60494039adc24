#pragma once

#include "engine/core/event.h"
#include "engine/core/exception.h"

#include <string>
#include <vector>

namespace Velder {

enum class RuntimePlatform { Android, IPhonePlayer, Desktop, TvOS };

/// What the program is told about itself before the first scene loads.
struct ApplicationSettings {
    std::string productName = "Zarn";
    std::string companyName = "Tessaro";
    std::string identifier = "com.tessaro.zarn";
    std::string version = "1.0.0";
    RuntimePlatform platform = RuntimePlatform::Android;
    /// Whether input comes from fingers alone. It is independent of the reported platform.
    bool isMobilePlatform = false;
    bool isDevelopmentBuild = false;
    /// Frames a second; below 1 the display decides.
    int targetFrameRate = -1;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    /// Folders laid out like `assets/`, searched in order.
    std::vector<std::string> assetRoots;
};

/// The running program and its life cycle.
namespace Application {

ApplicationSettings& Settings();
/// Sets the persistent and the temporary path, and makes both folders. Throws `IOException` that names the folder,
/// the data directory or its `cache`, that it cannot write.
void SetDataDirectory(const std::string& path);
/// What stops the start when the folder at `path` did not take a file: "Cannot write to PATH: " and the reason
/// that the refused write gave.
IOException CannotWriteTo(const std::string& path, const IOException& refused);
/// The folder above the one that holds the program.
std::string InstallDirectory();
/// The first file of that relative path under an asset root; empty when there is none or the path leaves the roots.
std::string FindAsset(const std::string& path);
/// The same among the roots given, for another thread, which must not read the settings.
std::string FindAssetAmong(const std::vector<std::string>& roots, const std::string& path);

bool IsPaused();
bool IsFocused();
/// Told by the window, or by a test in its place.
void SetPaused(bool paused);
void SetFocused(bool focused);
Event<bool>& PauseChanged();
Event<bool>& FocusChanged();

/// Asks whoever runs the frames to stop after the current one.
void Quit();
bool IsQuitRequested();

} // namespace Application
} // namespace Velder

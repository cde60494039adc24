#pragma once

#include "engine/core/delegate.h"

#include <string>

/// The application's directories. Reading one before `Init` raises.
namespace Tessaro::IO::PathsManager {

/// Reads the paths from the engine and runs the actions that wait for them.
void Init();
void CallOnLoaded(Velder::Delegate<void()> action);

std::string DataPath();
std::string AppPersistentDataPath();
std::string PersistentDataPath();
std::string StreamingAssetsPath();
/// The persistent directory again, since the system may empty its cache directory at any moment.
std::string TemporaryDataPath();
std::string TemporaryCachePath();

std::string Combine(const std::string& path1, const std::string& path2);

} // namespace Tessaro::IO::PathsManager

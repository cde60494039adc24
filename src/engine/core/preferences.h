#pragma once

#include <string>

/// Small typed values kept in an owner-only file under the persistent data path. Reading a key as another type
/// than it was written gives the fallback. Changes are saved at the end of the frame, or sooner by `Save`.
namespace Velder::Preferences {

bool HasKey(const std::string& key);
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = {});

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);

/// Does nothing when nothing has changed. A file that cannot be written is logged as an error and left as it was.
void Save();
/// Forgets what is in memory, as a new process would.
void Reload();
std::string FilePath();

} // namespace Velder::Preferences

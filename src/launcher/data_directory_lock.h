#pragma once

#include <string>

/// Keeps a second copy of the game off a data directory that one copy already plays on: each would save its own
/// progress over the other's. The second copy calls the first one's window to the front instead, as a phone brings
/// back an application that is opened again. The hold ends with the process, however it ends, so a start after a
/// crash is free.
class DataDirectoryLock {
public:
    /// Throws `Velder::IOException` with a message of one line when another process holds the directory. A directory
    /// that cannot be written is left for the launcher to report.
    explicit DataDirectoryLock(const std::string& directory);
    ~DataDirectoryLock();

    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    int _file = -1;
};

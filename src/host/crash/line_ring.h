#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace Host {

/// The newest lines of a log in a fixed block of memory. It neither allocates nor locks, so a signal handler may use
/// it.
class LineRing {
public:
    static constexpr std::size_t Capacity = 256;
    static constexpr std::size_t MaxLineLength = 511;

    void Add(std::string_view line);
    void Clear() { _added = 0; }
    void SetLimit(std::size_t lines);
    /// Replaces the file with the kept lines, oldest first.
    void WriteToFile(const char* path) const;

private:
    char _lines[Capacity][MaxLineLength + 1] = {};
    std::atomic<std::size_t> _added = 0;
    /// Counted from the capacity down, so that a new ring is all zeros and takes no room in the program file.
    std::atomic<std::size_t> _unusedLines = 0;
};

/// Opens a file that only the user can read, empty, for writing; -1 on failure. Safe inside a signal handler.
int CreatePrivateFile(const char* path);
/// Safe inside a signal handler.
void WriteText(int file, std::string_view text);

} // namespace Host

#include "host/crash/line_ring.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Host {

void LineRing::Add(std::string_view line) {
    char* slot = _lines[_added++ % Capacity];
    slot[line.copy(slot, MaxLineLength)] = '\0';
}

void LineRing::SetLimit(std::size_t lines) {
    _unusedLines = Capacity - std::min(lines, Capacity);
}

void LineRing::WriteToFile(const char* path) const {
    const int file = CreatePrivateFile(path);
    if (file < 0) {
        return;
    }
    const std::size_t end = _added;
    for (std::size_t i = end - std::min(end, Capacity - _unusedLines); i < end; ++i) {
        WriteText(file, _lines[i % Capacity]);
        WriteText(file, "\n");
    }
    close(file);
}

int CreatePrivateFile(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void WriteText(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(file, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace Host

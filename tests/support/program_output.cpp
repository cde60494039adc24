/*
 * Runs a shell command through a pipe, reads its output to the end and keeps the status from
 * pclose.
 */
#include "support/program_output.h"

#include <cstdio>

namespace Testing {

ProgramOutput RunCommand(const std::string& commandLine) {
    ProgramOutput result;
    std::FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char chunk[65536];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        // Appended by length, so zero bytes in the output are kept.
        result.printed.append(chunk, read);
    }
    result.status = pclose(pipe);
    return result;
}

} // namespace Testing

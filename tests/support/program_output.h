#pragma once

#include <string>

namespace Testing {

/// What a command printed on its standard output, and how it ended as the shell's wait reports it: 0 for a clean exit.
struct ProgramOutput {
    std::string printed;
    int status = -1;
};

/// Runs a command line through the shell and waits for it to end. A command that cannot be started prints nothing.
ProgramOutput RunCommand(const std::string& commandLine);

} // namespace Testing

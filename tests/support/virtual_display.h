#pragma once

#include "engine/picture/picture.h"

#include <string>
#include <sys/types.h>

namespace Testing {

/// A virtual X display of the test's own, for as long as the object lives. Programs and windows that the test
/// starts after `Use` show on it.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The display's name, such as ":3".
    const std::string& Name() const { return _name; }
    /// Points this process's windows at the display.
    void Use() const;
    /// What the X server shows of the window with this title: a screenshot, as a player would take it. Fails the
    /// test, and gives an empty picture, when no such window is mapped.
    Velder::Picture Screenshot(const std::string& title) const;

private:
    pid_t _pid = 0;
    std::string _name;
};

} // namespace Testing

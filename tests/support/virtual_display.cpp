/*
 * Runs an Xvfb server as a child process for the life of the object and reads pictures of windows
 * back from it. The constructor learns the display's name from the server through a pipe, and that
 * name is what later calls point the environment at or connect to. A screenshot searches the
 * window tree by title, then converts the server's pixels into a picture.
 */
#include "virtual_display.h"

#include "engine/core/exception.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace Testing {

namespace {

/// The first window below `root`, at any depth, whose name is `title`.
Window FindWindow(Display* display, Window root, const std::string& title) {
    // Depth first, with `root` itself tested before its children; 0 means that nothing matched.
    // Xlib allocates both the name and the list of children, so each needs its own XFree.
    char* name = nullptr;
    if (XFetchName(display, root, &name) != 0 && name) {
        const bool found = title == name;
        XFree(name);
        if (found) {
            return root;
        }
    }
    Window parent = 0;
    Window ignored = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &ignored, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = FindWindow(display, children[i], title);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

/// The bits of a pixel that one of the image's colour masks selects, scaled to 0–255.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    // A mask without a set bit would give the loop below no end and the division a zero divisor.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    // For the mask 0xF800 the shift is 11 and the largest value 31, so a channel value of 16
    // becomes 16 * 255 / 31 = 131.
    const unsigned long largest = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / largest);
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw Velder::IOException("Cannot make a pipe");
    }
    // With -displayfd the server picks a free display number itself and writes it to this
    // descriptor once it is ready, so no sleeping or retrying is needed.
    const std::string fd = std::to_string(pipeEnds[1]);
    const char* arguments[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                               "800x600x24", "-nolisten",  "tcp",      nullptr};
    if (posix_spawnp(&_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw Velder::IOException("Xvfb does not start: is it installed?");
    }
    // The child now holds the only write end. If it exits without writing, the read below sees the
    // end of the pipe instead of blocking forever.
    close(pipeEnds[1]);
    char number[16] = {};
    const ssize_t length = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    if (length <= 0) {
        throw Velder::IOException("Xvfb named no display");
    }
    // The number comes with a newline, which is dropped: "3\n" has length 2 and gives ":3".
    _name = ":" + std::string(number, static_cast<std::size_t>(length - (number[length - 1] == '\n')));
}

VirtualDisplay::~VirtualDisplay() {
    kill(_pid, SIGTERM);
    // Reaps the server, so that no zombie stays behind.
    waitpid(_pid, nullptr, 0);
}

void VirtualDisplay::Use() const {
    setenv("DISPLAY", _name.c_str(), 1);
    // Either variable could lead a window library away from the X display.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

Velder::Picture VirtualDisplay::Screenshot(const std::string& title) const {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(_name.c_str()), XCloseDisplay);
    if (!display) {
        ADD_FAILURE() << "cannot open the display " << _name;
        return {};
    }
    const Window window = FindWindow(display.get(), DefaultRootWindow(display.get()), title);
    XWindowAttributes attributes{};
    // Viewable means that the window and all its ancestors are mapped; XGetImage raises an X error
    // for a window that is not.
    if (!window || XGetWindowAttributes(display.get(), window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        ADD_FAILURE() << "no window named '" << title << "' shows on " << _name;
        return {};
    }
    XImage* image = XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        ADD_FAILURE() << "the X server gave no picture of '" << title << "'";
        return {};
    }
    Velder::Picture picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The window's rows run from the top, a picture's from the bottom.
            picture.At(x, attributes.height - 1 - y) = {Channel(pixel, image->red_mask),
                                                        Channel(pixel, image->green_mask),
                                                        Channel(pixel, image->blue_mask), 255};
        }
    }
    XDestroyImage(image);
    return picture;
}

} // namespace Testing

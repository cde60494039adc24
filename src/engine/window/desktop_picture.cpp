#include "engine/window/desktop_picture.h"

#include "engine/picture/picture.h"
#include "engine/render/graphics.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace Velder::DesktopPicture {
namespace {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

std::optional<X11Window> OnX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

/// A channel of eight bits, widened or narrowed to the bits of the visual's mask for it, and placed there.
unsigned long Channel(std::uint8_t value, unsigned long mask) {
    const int bits = std::popcount(mask);
    const unsigned long fitted = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
    return (fitted << std::countr_zero(mask)) & mask;
}

} // namespace

void Leave(SDL_Window* window) {
    const std::optional<X11Window> x11 = OnX11(window);
    XWindowAttributes attributes;
    // Pixels of those two classes hold the channels themselves, at the visual's masks; the colour map of the second
    // acts on the window's own frames alike.
    if (!x11 || XGetWindowAttributes(x11->display, x11->window, &attributes) == 0 ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
        return;
    }
    const Picture picture = Graphics::CaptureFrame();
    if (picture.Width() <= 0) {
        return;
    }
    const int width = std::min(picture.Width(), attributes.width);
    const int height = std::min(picture.Height(), attributes.height);
    XImage* const image =
        XCreateImage(x11->display, attributes.visual, attributes.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image) {
        return;
    }
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    const Visual& visual = *attributes.visual;
    for (int y = 0; y < height; ++y) {
        // The picture's rows run from the bottom, the server's from the top.
        const int row = picture.Height() - 1 - y;
        for (int x = 0; x < width; ++x) {
            const Pixel pixel = picture.At(x, row);
            XPutPixel(image, x, y,
                      Channel(pixel.r, visual.red_mask) | Channel(pixel.g, visual.green_mask) |
                          Channel(pixel.b, visual.blue_mask));
        }
    }
    const Pixmap pixmap =
        XCreatePixmap(x11->display, x11->window, width, height, static_cast<unsigned>(attributes.depth));
    GC const context = XCreateGC(x11->display, pixmap, 0, nullptr);
    XPutImage(x11->display, pixmap, context, image, 0, 0, 0, 0, width, height);
    XFreeGC(x11->display, context);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(x11->display, x11->window, pixmap);
    // The window holds it now.
    XFreePixmap(x11->display, pixmap);
    XFlush(x11->display);
}

void TakeBack(SDL_Window* window) {
    if (const std::optional<X11Window> x11 = OnX11(window)) {
        XSetWindowBackgroundPixmap(x11->display, x11->window, None);
        XFlush(x11->display);
    }
}

} // namespace Velder::DesktopPicture

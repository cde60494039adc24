#include "engine/window/graphics_context.h"

#include "engine/render/device/graphics_device.h"

#include <SDL.h>

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace Velder {

GraphicsContext::GraphicsContext(const Options& options) {
    if (GraphicsDevice::Current()) {
        throw InvalidOperationException("There is a graphics context already");
    }
#if __has_feature(address_sanitizer)
    // The system's display and graphics libraries never free some of what they allocate when they start.
    const __lsan::ScopedDisabler startUpOfTheDrivers;
#endif
    // SDL turns an interrupt into an event, and nobody reads the events of a hidden window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, options.visible ? "0" : "1");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw IOException(std::string("Cannot open the display: ") + SDL_GetError());
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Uint32 presence = options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | presence);
    if (!_window) {
        Fail("Cannot open a window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Fail("OpenGL ES 3 is not available");
    }
    _device = std::make_unique<GraphicsDevice>();
#if __has_feature(address_sanitizer)
    // These extra shares keep the driver loaded: once it is not, all that its globals held counts as leaked.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
#endif
}

GraphicsContext::~GraphicsContext() {
    Close();
}

void GraphicsContext::Fail(const std::string& problem) {
    const std::string message = problem + ": " + SDL_GetError();
    Close();
    throw IOException(message);
}

void GraphicsContext::Close() {
    _device.reset();
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Velder

#include "engine/window/graphics_context.h"

#include "engine/render/device/graphics_device.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace Velder {
namespace {

/// Asks the window system's library, where the current context was made through it, to keep what the window shows
/// for the next frame after a swap; returns whether it will. SDL loads the library and asks it nothing of the sort, so
/// it is found at run time: a machine without it makes its windows through GLX.
bool AskToKeepFrames() {
    void* const library = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) {
        return false;
    }
    const auto find = [&]<typename Function>(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(dlsym(library, name));
        return function != nullptr;
    };
    decltype(eglGetCurrentDisplay)* currentDisplay = nullptr;
    decltype(eglGetCurrentSurface)* currentSurface = nullptr;
    decltype(eglSurfaceAttrib)* setAttribute = nullptr;
    decltype(eglQuerySurface)* query = nullptr;
    bool keeps = false;
    if (find(currentDisplay, "eglGetCurrentDisplay") && find(currentSurface, "eglGetCurrentSurface") &&
        find(setAttribute, "eglSurfaceAttrib") && find(query, "eglQuerySurface")) {
        // Where the context came through GLX, EGL has none current.
        const EGLDisplay display = currentDisplay();
        const EGLSurface surface = currentSurface(EGL_DRAW);
        EGLint behaviour = EGL_BUFFER_DESTROYED;
        keeps = display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
                setAttribute(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE &&
                query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE && behaviour == EGL_BUFFER_PRESERVED;
    }
    dlclose(library);
    return keeps;
}

/// The size that `options` asks for, made to fit the free area of the display that a centred window opens on.
WindowSize SizeOnTheDisplay(const GraphicsContext::Options& options) {
    const WindowSize asked{.width = options.width, .height = options.height};
    SDL_Rect room{};
    if (!options.visible || SDL_GetDisplayUsableBounds(0, &room) != 0) {
        return asked;
    }
    return FitOnDisplay(asked, {.width = room.w, .height = room.h});
}

} // namespace

WindowSize FitOnDisplay(WindowSize asked, WindowSize room, WindowSize frame) {
    room = {.width = room.width - std::max(0, frame.width), .height = room.height - std::max(0, frame.height)};
    if ((asked.width <= room.width && asked.height <= room.height) || room.width <= 0 || room.height <= 0) {
        return asked;
    }
    constexpr double kShare = 0.9;
    const double scale = std::min(kShare * room.width / asked.width, kShare * room.height / asked.height);
    return {.width = std::max(1, static_cast<int>(std::lround(asked.width * scale))),
            .height = std::max(1, static_cast<int>(std::lround(asked.height * scale)))};
}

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
    // Only a window made through EGL can be asked to keep its picture from one swap to the next, which spares each
    // frame a copy of the whole picture. On X11 that is asked for, unless the environment's SDL_VIDEO_X11_FORCE_EGL
    // says 0; where EGL is missing, fails or keeps nothing, the window is made again through GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, options.visible ? "1" : "0");
    if (options.visible && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        try {
            Open(options);
        } catch (const IOException&) {
            // Made again below, where a failure is reported.
        }
        const char* const driver = SDL_GetCurrentVideoDriver();
        if (_device && (_device->WindowKeepsItsFrames() || !driver || std::strcmp(driver, "x11") != 0)) {
            KeepTheDriverLoaded();
            return;
        }
        Close();
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
    }
    Open(options);
    KeepTheDriverLoaded();
}

GraphicsContext::~GraphicsContext() {
    Close();
}

void GraphicsContext::Open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw IOException(std::string("Cannot open the display: ") + SDL_GetError());
    }
    _videoStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Uint32 presence = options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    const WindowSize size = SizeOnTheDisplay(options);
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_OPENGL | presence);
    if (!_window) {
        Fail("Cannot open a window");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Fail("OpenGL ES 3 is not available");
    }
    _device = std::make_unique<GraphicsDevice>();
    _device->SetWindowKeepsItsFrames(options.visible && AskToKeepFrames());
}

bool GraphicsContext::FitTheFrameOnTheDisplay() {
    SDL_Rect room{};
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (!_window || SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right <= 0) {
        return false;
    }
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &room) != 0) {
        return true;
    }
    WindowSize opened{};
    SDL_GetWindowSize(_window, &opened.width, &opened.height);
    const WindowSize fitted =
        FitOnDisplay(opened, {.width = room.w, .height = room.h}, {.width = left + right, .height = top + bottom});
    if (fitted != opened) {
        SDL_SetWindowSize(_window, fitted.width, fitted.height);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

void GraphicsContext::KeepTheDriverLoaded() {
#if __has_feature(address_sanitizer)
    // These extra shares keep the driver loaded: once it is not, all that its globals held counts as leaked.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
#endif
}

void GraphicsContext::Fail(const std::string& problem) {
    const std::string message = problem + ": " + SDL_GetError();
    Close();
    throw IOException(message);
}

void GraphicsContext::Close() {
    _device.reset();
    if (_context) {
        SDL_GL_DeleteContext(std::exchange(_context, nullptr));
    }
    if (_window) {
        SDL_DestroyWindow(std::exchange(_window, nullptr));
    }
    if (std::exchange(_videoStarted, false)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace Velder

#include "engine/window/window.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/picture/whole_picture.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/scene/frame_loop.h"
#include "engine/window/desktop_picture.h"
#include "engine/window/input_events.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace Velder {
namespace {

constexpr int kUsualRefreshRate = 60;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value != '\0';
}

/// Left to itself SDL would fall back on a driver that shows nothing.
std::string DisplayDriver() {
    if (IsSet("SDL_VIDEODRIVER")) {
        return std::getenv("SDL_VIDEODRIVER");
    }
    if (IsSet("DISPLAY")) {
        return IsSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
    }
    if (IsSet("WAYLAND_DISPLAY")) {
        return "wayland";
    }
    throw IOException("There is no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
}

/// Only a window that the player can see takes a press, so one proves it seen even when the desktop never said that
/// it came back. A release proves nothing: the system makes releases up for a window that loses the keyboard, which
/// it may do as the window goes. A pointer that only passes over asks nothing of the game, and is left out too.
bool IsPlayersPress(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        return true;
    default:
        return false;
    }
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

/// How long a new window waits for the desktop to say how large a frame it draws around it: a few frames where there
/// is a window manager; none comes where there is not.
constexpr double kFrameWait = 1.0;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Window::Window(const std::string& title, int width, int height)
    : _context({.driver = DisplayDriver(), .title = title, .width = width, .height = height, .visible = true}),
      _askedWidth(width),
      _askedHeight(height),
      _frameAwaitedUntil(Seconds() + kFrameWait) {
    // The input queue lets the first finger work the mouse, so SDL must not do so as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetWindowMinimumSize(_context.Handle(), SmallestWidth, SmallestHeight);
    int openedWidth = width;
    int openedHeight = height;
    SDL_GetWindowSize(_context.Handle(), &openedWidth, &openedHeight);
    if (openedWidth != width || openedHeight != height) {
        Debug::LogWarning("The window opens at " + SizeText(openedWidth, openedHeight) + ", in the shape of the " +
                          SizeText(width, height) + " asked for, which does not fit the display");
    }
    if (float dpi = 0; SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_context.Handle()), &dpi, nullptr, nullptr) == 0) {
        Screen::SetDpi(dpi);
    }
    AdoptSize();
    FrameLoop::On(FramePhase::Render).Add(this, &Window::Present);
    Clipboard::Use(
        [] {
            char* const text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
}

Window::~Window() {
    Clipboard::Use({}, {});
}

bool Window::SetIcon(const std::string& assetPath) {
    const std::string file = Application::FindAsset(assetPath);
    const std::optional<std::string> bytes = file.empty() ? std::nullopt : Files::Read(file);
    const std::optional<WholePicture> picture =
        bytes ? DecodeWhole({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}) : std::nullopt;
    if (!picture) {
        return false;
    }
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormatFrom(
        picture->pixels.get(), picture->width, picture->height, 32, picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    SDL_SetWindowIcon(_context.Handle(), surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::Run() {
    while (!Application::IsQuitRequested()) {
        RunFrame();
    }
}

void Window::RunFrame() {
    const double start = Seconds();
    const double step = _lastFrameStart ? start - *_lastFrameStart : 1.0 / kUsualRefreshRate;
    _lastFrameStart = start;

    FollowRequestedResolution();
    FollowSleepTimeout();
    PollEvents();
    FollowTheFrame();
    FrameLoop::RunFrame(static_cast<float>(step));
    const FrameLoop::FrameWait wait = FrameLoop::WaitAfterFrame(Seconds() - start, ShortestFrame());
    std::this_thread::sleep_for(std::chrono::duration<double>(wait.sleep));
    if (wait.untilEvent > 0) {
        // The event stays queued for the next frame to take in. The wait leaves behind the mark with which SDL ends a
        // round of polling, ahead of the event that woke it: the next frame's poll would stop at it and leave the
        // event, a window shown again among them, for the frame after, a whole background frame later.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait.untilEvent * 1000)));
        SDL_FlushEvent(SDL_POLLSENTINEL);
    }
}

double Window::ShortestFrame() const {
    if (const int frameRate = Application::Settings().targetFrameRate; frameRate > 0) {
        return 1.0 / frameRate;
    }
    // Not every driver waits for the display. Where one does, this wait must end before the display's.
    constexpr double kHeadStart = 0.95;
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_context.Handle()), &mode);
    return kHeadStart / (mode.refresh_rate > 0 ? mode.refresh_rate : kUsualRefreshRate);
}

void Window::Minimise() {
    SDL_MinimizeWindow(_context.Handle());
}

void Window::Raise() {
    SDL_RestoreWindow(_context.Handle());
    SDL_RaiseWindow(_context.Handle());
}

void Window::FollowTheFrame() {
    if (!_frameAwaitedUntil) {
        return;
    }
    int before[2] = {0, 0};
    SDL_GetWindowSize(_context.Handle(), &before[0], &before[1]);
    if (!_context.FitTheFrameOnTheDisplay() && Seconds() < *_frameAwaitedUntil) {
        return;
    }
    _frameAwaitedUntil.reset();
    int after[2] = {0, 0};
    SDL_GetWindowSize(_context.Handle(), &after[0], &after[1]);
    if (after[0] != before[0] || after[1] != before[1]) {
        Debug::LogWarning("The window opens at " + SizeText(after[0], after[1]) + ", in the shape of the " +
                          SizeText(_askedWidth, _askedHeight) +
                          " asked for, which does not fit the display within the desktop's frame");
        AdoptSize();
    }
}

void Window::PollEvents() {
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        if (event.type == SDL_QUIT) {
            Application::Quit();
        } else if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window);
        } else {
            if (IsPlayersPress(event)) {
                TakeAsSeen();
            }
            QueueInputEvent(event, _windowSize, Input::Queue());
        }
    }
}

void Window::TakeAsSeen() {
    if (!_hidden && !_minimised) {
        return;
    }
    _hidden = false;
    _minimised = false;
    FollowVisibility();
}

void Window::OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        AdoptSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        _minimised = true;
        FollowVisibility();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        _minimised = false;
        FollowVisibility();
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        _hidden = true;
        FollowVisibility();
        break;
    case SDL_WINDOWEVENT_SHOWN:
        _hidden = false;
        FollowVisibility();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // What the window showed may have been wiped meanwhile.
        _shownAtThisSize = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Application::SetFocused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Input::Queue().ReleaseAll();
        Application::SetFocused(false);
        break;
    default:
        break;
    }
}

void Window::FollowVisibility() {
    // A window that the desktop has unmapped is as far away as a minimised one, and each comes back on its own event;
    // the game is in the background while either holds.
    const bool away = _hidden || _minimised;
    if (!away) {
        _shownAtThisSize = false;
    }
    if (away && !Application::IsPaused()) {
        DesktopPicture::Leave(_context.Handle());
    } else if (!away && Application::IsPaused()) {
        // Until a frame is drawn the desktop shows no more of the window than what was left with it: the picture goes
        // up at once, before the game's own return and the next frame's updates.
        Present();
        DesktopPicture::TakeBack(_context.Handle());
    }
    Application::SetPaused(away);
}

void Window::FollowSleepTimeout() {
    const bool maySleep = Screen::GetSleepTimeout() == Screen::SleepTimeout::SystemSetting;
    if (_screenMaySleep == maySleep) {
        return;
    }
    _screenMaySleep = maySleep;
    if (maySleep) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void Window::FollowRequestedResolution() {
    if (Screen::Size() == _screenSize && Screen::IsFullScreen() == _fullScreen) {
        return;
    }
    _fullScreen = Screen::IsFullScreen();
    const Vector2 wanted = Screen::Size() * (_windowSize.x / _screenSize.x);
    SDL_SetWindowFullscreen(_context.Handle(), 0);
    SDL_SetWindowSize(_context.Handle(), static_cast<int>(wanted.x), static_cast<int>(wanted.y));
    SDL_SetWindowFullscreen(_context.Handle(), _fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    AdoptSize();
}

void Window::AdoptSize() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_context.Handle(), &width, &height);
    _windowSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    SDL_GL_GetDrawableSize(_context.Handle(), &width, &height);
    Screen::SetResolution(width, height, _fullScreen);
    _screenSize = Screen::Size();
    // What the window showed was of its old size.
    _shownAtThisSize = false;
}

void Window::Present() {
    // Not the desktop's flags: a press may have shown the window to be seen where the desktop never said so.
    if (_hidden || _minimised) {
        return;
    }
    if (const int wanted = QualitySettings::Current().vSyncCount; _vSyncCount != wanted) {
        _vSyncCount = wanted;
        SDL_GL_SetSwapInterval(std::max(wanted, 0));
    }
    if (Graphics::IsPictureHeld() && _shownAtThisSize) {
        return;
    }
    // A frame that shows just what the window shows needs no swap, which would hand the desktop the whole picture.
    if (Graphics::DrawFrame({}, _shownAtThisSize)) {
        SDL_GL_SwapWindow(_context.Handle());
    }
    _shownAtThisSize = true;
}

} // namespace Velder

#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Velder {

class GraphicsDevice;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// The size at which a window asked for at `asked` opens on a display whose free area is `room`: the same where it
/// fits, and otherwise smaller in the same shape, taking nine tenths of the room so that the desktop's frame around
/// it fits too. A phone's shape asked for on a laptop's display would otherwise run past its top and bottom edges.
/// `frame` is what the desktop's frame adds to the window's width and height, where that is known: a window as large
/// as the free area then counts as too large, since its title bar would push its bottom edge off the display.
WindowSize FitOnDisplay(WindowSize asked, WindowSize room, WindowSize frame = {});

/// A window of the system with a current OpenGL ES 3 context, and the engine's graphics device on it.
class GraphicsContext {
public:
    struct Options {
        /// One of SDL's video drivers, or several separated by commas.
        std::string driver;
        std::string title;
        int width = 1;
        int height = 1;
        bool visible = false;
    };

    /// Throws `IOException` with a message of one line when the machine cannot provide it.
    explicit GraphicsContext(const Options& options);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    SDL_Window* Handle() const { return _window; }

    /// Once the desktop has said how large its frame around the window is, makes a window that the frame takes past
    /// the free area of its display smaller in its shape, centres it again and returns true. Returns false while the
    /// frame is not known, which it never is where the desktop draws none.
    bool FitTheFrameOnTheDisplay();

private:
    /// Opens the display, the window and its context as SDL's hints say.
    void Open(const Options& options);
    void KeepTheDriverLoaded();
    [[noreturn]] void Fail(const std::string& problem);
    /// Closes whatever is open, so that it can be opened again.
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    std::unique_ptr<GraphicsDevice> _device;
};

} // namespace Velder

#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/window/graphics_context.h"

#include <optional>

struct SDL_WindowEvent;

namespace Velder {

/// The game's resizable window. While it exists every frame is drawn into it, and `Screen` has its size.
/// Minimising or hiding it pauses the application until it is back, or until the player presses on it, and closing it
/// asks the application to quit.
class Window final : public Object {
public:
    /// Below this the screens cannot be laid out.
    static constexpr int SmallestWidth = 320;
    static constexpr int SmallestHeight = 180;

    /// Throws `IOException` with a message of one line when there is no display or no OpenGL ES 3.
    Window(const std::string& title, int width, int height);
    ~Window() override;

    /// Runs frames in real time until the application is asked to quit.
    void Run();
    /// Takes in the system's events, runs one frame and waits for as long as the frame rate demands. In the background
    /// it waits longer, until the system's next event or the end of a `FrameLoop::BackgroundFrame`.
    void RunFrame();

    /// Shows an asset's PNG as the window's icon, for the desktop's title bars and task lists. Returns false, and
    /// leaves the desktop's own icon, when the asset is missing or damaged.
    bool SetIcon(const std::string& assetPath);

    void Minimise();
    /// Restores it and brings it to the front.
    void Raise();

private:
    void PollEvents();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void FollowVisibility();
    /// A press has reached the window, which the desktop may still hold to be away.
    void TakeAsSeen();
    /// Fits the window and the desktop's frame around it on the display, once the desktop has told the frame's size.
    void FollowTheFrame();
    void FollowRequestedResolution();
    void FollowSleepTimeout();
    void AdoptSize();
    void Present();
    double ShortestFrame() const;

    GraphicsContext _context;
    Vector2 _windowSize;
    /// What `Screen` said when the two last agreed.
    Vector2 _screenSize;
    bool _fullScreen = false;
    std::optional<int> _vSyncCount;
    /// Whether the desktop may dim the display and start its screen saver, as last told.
    std::optional<bool> _screenMaySleep;
    std::optional<double> _lastFrameStart;
    /// The size asked for, and until when the desktop's frame is waited for.
    int _askedWidth = 0;
    int _askedHeight = 0;
    std::optional<double> _frameAwaitedUntil;
    /// Whether the window shows a whole picture, which a held frame leaves there.
    bool _shownAtThisSize = false;
    /// Unmapped by the desktop, and minimised: either sends the game to the background.
    bool _hidden = false;
    bool _minimised = false;
};

} // namespace Velder

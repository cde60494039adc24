/*
 * Translates SDL's mouse, keyboard, text and touch events into calls on an `InputQueue`, leaving
 * other events alone. `QueueInputEvent` picks the kind and passes buttons and fingers to helpers
 * of their own. Pointer positions pass through `ToScreen`, so mouse and touch reach the queue in
 * the same coordinates, measured from the bottom left in the units of `Screen::Size()`. Nothing is
 * kept between events, so the caller must pass the window's present size, and `Screen` must
 * already agree with it.
 */
#include "engine/window/input_events.h"

#include "engine/input/input_queue.h"
#include "engine/render/screen.h"

#include <SDL.h>

namespace Velder {
namespace {

// Holds only while `KeyCode` numbers its letters, digits and function keys without gaps, as SDL
// does: SDLK_c is 2 past SDLK_a, and so gives the code 2 past `KeyCode::A`.
KeyCode KeyAfter(KeyCode first, int steps) {
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

KeyCode ToKeyCode(SDL_Keycode key) {
    static constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
        {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},       {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_SPACE, KeyCode::Space},         {SDLK_TAB, KeyCode::Tab},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},
        {SDLK_HOME, KeyCode::Home},           {SDLK_END, KeyCode::End},
        {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},   {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
    };
    for (const auto& [named, code] : kNamedKeys) {
        if (key == named) {
            return code;
        }
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return KeyAfter(KeyCode::A, key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return KeyAfter(KeyCode::Alpha0, key - SDLK_0);
    }
    return key >= SDLK_F1 && key <= SDLK_F12 ? KeyAfter(KeyCode::F1, key - SDLK_F1) : KeyCode::None;
}

/// From fractions of the window, measured from its top left.
Vector2 ToScreen(float across, float down) {
    // Window positions grow downwards and screen positions upwards, hence the flip: a quarter of
    // the way down a screen 1000 high is 750.
    return Vector2{across, 1 - down} * Screen::Size();
}

Vector2 MouseToScreen(int x, int y, Vector2 windowSize) {
    // The half aims at the middle of the unit: in a window 100 wide, x runs from 0.005 to 0.995
    // and never lies on an edge.
    return ToScreen((static_cast<float>(x) + 0.5f) / windowSize.x, (static_cast<float>(y) + 0.5f) / windowSize.y);
}

void QueueMouseButton(const SDL_MouseButtonEvent& event, Vector2 windowSize, InputQueue& queue) {
    constexpr int kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    for (int button = 0; button < InputSource::MouseButtonCount; ++button) {
        if (event.button == kButtons[button]) {
            // The position goes first, so that the press counts where it happened even if no
            // motion event led there.
            queue.MoveMouse(MouseToScreen(event.x, event.y, windowSize));
            queue.SetMouseButton(button, event.state == SDL_PRESSED);
        }
    }
}

void QueueFinger(const SDL_TouchFingerEvent& event, TouchPhase phase, InputQueue& queue) {
    // Fingers on a touch pad move the mouse; they are nowhere on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) == SDL_TOUCH_DEVICE_DIRECT) {
        // SDL's finger id has 64 bits; the mask keeps the low 31, which fit an int and are never
        // negative. A finger's position comes as fractions of the window already, so no window
        // size is needed.
        queue.SetTouch(static_cast<int>(event.fingerId & SDL_MAX_SINT32), phase, ToScreen(event.x, event.y));
    }
}

} // namespace

void QueueInputEvent(const SDL_Event& event, Vector2 windowSize, InputQueue& queue) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        queue.MoveMouse(MouseToScreen(event.motion.x, event.motion.y, windowSize));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        QueueMouseButton(event.button, windowSize, queue);
        break;
    case SDL_MOUSEWHEEL:
        queue.Scroll({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Holding the back button must not close one screen after another.
        if (const KeyCode key = ToKeyCode(event.key.keysym.sym);
            key != KeyCode::None && !(key == KeyCode::Escape && event.key.repeat != 0)) {
            // A release is never marked as a repeat, so Escape's still gets through; other held
            // keys are queued again at each repeat.
            queue.SetKey(key, event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT:
        queue.Type(event.text.text);
        break;
    case SDL_FINGERDOWN:
        QueueFinger(event.tfinger, TouchPhase::Began, queue);
        break;
    case SDL_FINGERMOTION:
        QueueFinger(event.tfinger, TouchPhase::Moved, queue);
        break;
    case SDL_FINGERUP:
        QueueFinger(event.tfinger, TouchPhase::Ended, queue);
        break;
    default:
        break;
    }
}

} // namespace Velder

#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/input/key_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velder {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    /// The seconds that `deltaPosition` spans; 0 from a source that reports once in every frame.
    float deltaTime = 0;

    bool IsLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// A key or mouse button during one frame.
struct SwitchState {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
};

/// What the player does during one frame, in screen pixels from the bottom left. A test may fill one in by hand.
class InputSource : public Object {
public:
    static constexpr int MouseButtonCount = 3;

    /// Moves on to the next frame's state.
    virtual void BeginFrame() {}

    /// Left is 0, right 1 and middle 2.
    SwitchState MouseButton(int button) const;
    SwitchState Key(KeyCode key) const;
    /// "Submit", "Cancel", "Horizontal" or "Vertical".
    SwitchState Button(std::string_view name) const;
    /// -1, 0 or 1 from the arrow keys, for "Horizontal" and "Vertical"; the wheel for "Mouse ScrollWheel".
    float Axis(std::string_view name) const;

    bool mousePresent = true;
    bool touchSupported = false;
    Vector2 mousePosition;
    Vector2 mouseScrollDelta;
    SwitchState mouseButtons[MouseButtonCount];
    SwitchState keys[KeyCount];
    std::vector<Touch> touches;
    /// The UTF-8 text typed in this frame.
    std::string typedText;
};

} // namespace Velder

#pragma once

#include "engine/input/input_source.h"

namespace Velder {
class InputQueue;
}

/// The mouse, the fingers and the keyboard in the current frame.
namespace Velder::Input {

/// Where the window, or a test in its place, sends its events. It is the source unless another is set.
InputQueue& Queue();
InputSource& Source();
/// None brings back the queue.
void SetSource(const Ref<InputSource>& source);

bool MousePresent();
Vector2 MousePosition();
Vector2 MouseScrollDelta();
/// Left is 0, right 1 and middle 2.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

bool TouchSupported();
int TouchCount();
/// Throws `OutOfRangeException` beyond the count.
Touch GetTouch(int index);
const std::vector<Touch>& Touches();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
const std::string& TypedText();

/// See `InputSource` for the names.
float GetAxisRaw(std::string_view name);
bool GetButtonDown(std::string_view name);

} // namespace Velder::Input

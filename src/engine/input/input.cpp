/*
 * Answers the game's questions about input by passing them to the current source, either the one
 * set or the queue. A hook on the frame loop's Begin phase moves that source on, so the answers
 * change from frame to frame there.
 */
#include "engine/input/input.h"

#include "engine/core/exception.h"
#include "engine/input/input_queue.h"
#include "engine/scene/frame_loop.h"

namespace Velder::Input {

namespace {

Ref<InputSource>& Replacement() {
    // A static inside the function is built on first use, whatever order the files' globals are
    // initialised in.
    static Ref<InputSource> source;
    return source;
}

[[maybe_unused]] const bool hooked = [] {
    // Source() is looked up in each frame, so a source set later is moved on too. The queue is not
    // moved on while it is replaced, and its events wait.
    FrameLoop::On(FramePhase::Begin).Add([] { Source().BeginFrame(); });
    return true;
}();

} // namespace

InputQueue& Queue() {
    static InputQueue queue;
    return queue;
}

InputSource& Source() {
    return Replacement() ? *Replacement() : Queue();
}

void SetSource(const Ref<InputSource>& source) {
    Replacement() = source;
}

bool MousePresent() {
    return Source().mousePresent;
}

Vector2 MousePosition() {
    return Source().mousePosition;
}

Vector2 MouseScrollDelta() {
    return Source().mouseScrollDelta;
}

bool GetMouseButton(int button) {
    return Source().MouseButton(button).held;
}

bool GetMouseButtonDown(int button) {
    return Source().MouseButton(button).wentDown;
}

bool GetMouseButtonUp(int button) {
    return Source().MouseButton(button).wentUp;
}

bool TouchSupported() {
    return Source().touchSupported;
}

int TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        throw OutOfRangeException("There is no touch " + std::to_string(index));
    }
    return Touches()[index];
}

// This refers to the source's own list, which changes when the queue begins a frame; copy a touch
// to keep it longer.
const std::vector<Touch>& Touches() {
    return Source().touches;
}

bool GetKey(KeyCode key) {
    return Source().Key(key).held;
}

bool GetKeyDown(KeyCode key) {
    return Source().Key(key).wentDown;
}

bool GetKeyUp(KeyCode key) {
    return Source().Key(key).wentUp;
}

const std::string& TypedText() {
    return Source().typedText;
}

float GetAxisRaw(std::string_view name) {
    return Source().Axis(name);
}

bool GetButtonDown(std::string_view name) {
    return Source().Button(name).wentDown;
}

} // namespace Velder::Input

/*
 * Keeps the surface's size, density and display settings in one shared state. The setters only
 * store values, and the getters report them from then on.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace Velder::Screen {
namespace {

struct State {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    bool fullScreen = false;
    SleepTimeout sleepTimeout = SleepTimeout::NeverSleep;
} state;

} // namespace

int Width() {
    return state.width;
}

int Height() {
    return state.height;
}

Vector2 Size() {
    return {static_cast<float>(state.width), static_cast<float>(state.height)};
}

float Aspect() {
    // Size gives floats, so 1280 by 720 yields about 1.78 where whole numbers would give 1.
    return Size().x / Size().y;
}

Rect SafeArea() {
    return {0, 0, Size().x, Size().y};
}

float Dpi() {
    return state.dpi;
}

bool IsFullScreen() {
    return state.fullScreen;
}

void SetResolution(int width, int height, bool fullScreen) {
    // At least one pixel each way keeps Aspect from dividing by zero.
    state.width = std::max(width, 1);
    state.height = std::max(height, 1);
    state.fullScreen = fullScreen;
}

void SetDpi(float dpi) {
    state.dpi = dpi;
}

SleepTimeout GetSleepTimeout() {
    return state.sleepTimeout;
}

void SetSleepTimeout(SleepTimeout timeout) {
    state.sleepTimeout = timeout;
}

} // namespace Velder::Screen

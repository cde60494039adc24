#include "engine/window/offscreen_context.h"

#include "engine/core/exception.h"
#include "engine/render/graphics.h"
#include "engine/window/graphics_context.h"

namespace Velder {
namespace {

/// Not freed at exit, when the graphics driver's own statics may have gone before it.
GraphicsContext* offscreenContext = nullptr;

} // namespace

void OffscreenContext::Ensure() {
    if (!Graphics::IsAvailable()) {
        offscreenContext = new GraphicsContext({.driver = "offscreen"});
    }
}

void OffscreenContext::Release() {
    delete std::exchange(offscreenContext, nullptr);
}

void SaveScreenshot(const std::string& path) {
    OffscreenContext::Ensure();
    if (!Graphics::CaptureFrame().SavePng(path)) {
        throw IOException("Cannot write " + path);
    }
}

} // namespace Velder

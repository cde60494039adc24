#pragma once

#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/texture/texture.h"

namespace Testing {

/// Lets every picture go from the device and draws a few frames, so that each page that they show goes to the device
/// afresh, from the finest level that those frames draw it at.
inline void DrawPagesAfresh(int frames = 3) {
    Velder::Texture::ReleaseUnusedSince(Velder::Time::FrameCount() + 1);
    for (int frame = 0; frame < frames; ++frame) {
        Velder::Graphics::CaptureFrame();
    }
}

/// Whether a page is held from a smaller level than its full size, or not at all: nothing draws it large enough to
/// need its finest level.
inline bool HeldBelowItsFinestLevel(const Velder::Texture& page) {
    return page.LevelsOnDevice() == 0 || page.FirstLevelOnDevice() > 0;
}

} // namespace Testing

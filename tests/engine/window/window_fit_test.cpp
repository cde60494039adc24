#include "engine/window/graphics_context.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

TEST(WindowFitTest, AWindowThatFitsKeepsItsSizeAndALargerOneShrinksInItsShape) {
    const struct {
        WindowSize asked;
        WindowSize room;
        WindowSize opened;
        WindowSize frame{};
    } cases[] = {
        {{1280, 720}, {1920, 1080}, {1280, 720}},
        {{1920, 1080}, {1920, 1080}, {1920, 1080}},
        // A phone upright on a laptop's display: too tall.
        {{1080, 2340}, {1920, 1080}, {449, 972}},
        // Too wide, too high by a pixel, and too large both ways.
        {{4000, 1000}, {1920, 1080}, {1728, 432}},
        {{1280, 1081}, {1920, 1080}, {1151, 972}},
        {{2048, 1536}, {1366, 740}, {888, 666}},
        // A display that says nothing usable leaves the size as asked.
        {{1280, 720}, {0, 0}, {1280, 720}},
        // The desktop's frame counts: a window as large as the free area would lose its bottom edge under a title bar.
        {{1920, 1080}, {1920, 1080}, {1694, 953}, {2, 21}},
        {{1280, 720}, {1920, 1080}, {1280, 720}, {2, 21}},
        {{1280, 720}, {1280, 740}, {1280, 720}, {0, 20}},
        {{1920, 1080}, {1920, 1080}, {1920, 1080}, {-1, -1}},
    };
    for (const auto& [asked, room, opened, frame] : cases) {
        const WindowSize fitted = FitOnDisplay(asked, room, frame);
        EXPECT_EQ(fitted, opened) << asked.width << "x" << asked.height << " in " << room.width << "x" << room.height
                                  << " opened at " << fitted.width << "x" << fitted.height;
    }
}

} // namespace

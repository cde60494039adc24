#pragma once

#include "engine/picture/picture.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/window/offscreen_context.h"
#include "support/engine_test.h"
#include "tools/atlas_builder/atlas_builder.h"

#include <map>

namespace Testing {

constexpr Velder::Pixel Black{0, 0, 0, 255};
constexpr Velder::Pixel White{255, 255, 255, 255};
constexpr Velder::Pixel Red{255, 0, 0, 255};
constexpr Velder::Pixel Green{0, 255, 0, 255};
constexpr Velder::Pixel Blue{0, 0, 255, 255};

/// Draws on a screen of 200 by 100 pixels, with a little art of its own in the atlas "Test": 100-pixel squares named
/// for their colours, and "halves", which is red on the left and green on the right.
class DrawingTest : public EngineTest {
protected:
    DrawingTest();

    static std::string Svg(int width, int height, const std::string& body, const std::string& attributes = "");
    static std::string Square(int side, const std::string& color);
    void BuildAtlas(const std::string& name, const std::map<std::string, std::string>& drawings);
    std::string AtlasFolder(const std::string& name) const { return DataDirectory() + "/built/art/" + name; }

    /// An orthographic camera that shows 100 pixels a unit, with the origin in the middle of the screen.
    Velder::Ref<Velder::Camera> AddCamera();
    static Velder::Picture Capture();
    static ::testing::AssertionResult Shows(const Velder::Picture& picture, int x, int y, Velder::Pixel expected);
};

} // namespace Testing

/*
 * Gives the drawing tests their screen, their art and their way of looking at a result. The
 * constructor turns small SVG texts into an atlas under the test's data directory and makes that
 * directory an asset root. A test then adds a camera, spawns sprites from the atlas, captures a
 * frame and compares single pixels within a small tolerance.
 */
#include "drawing_test.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"

#include <cstdlib>
#include <fmt/core.h>

using namespace Velder;

namespace Testing {

DrawingTest::DrawingTest() {
    Screen::SetResolution(200, 100);
    std::vector<std::string>& roots = Application::Settings().assetRoots;
    // This must stay the same "built" folder that AtlasFolder points into, or names such as
    // "Test/red" would not lead to the atlas.
    roots.insert(roots.begin(), DataDirectory() + "/built");
    BuildAtlas("Test", {{"red", Square(100, "#f00")},
                        {"green", Square(100, "#0f0")},
                        {"blue", Square(100, "#00f")},
                        {"halves", Svg(100, 100, R"(<path d="M0 0h50v100H0z" fill="#f00"/>
                                                    <path d="M50 0h50v100H50z" fill="#0f0"/>)")}});
}

std::string DrawingTest::Svg(int width, int height, const std::string& body, const std::string& attributes) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" {}>{}</svg>)", width, height,
                       attributes, body);
}

std::string DrawingTest::Square(int side, const std::string& color) {
    return Svg(side, side, fmt::format(R"(<rect width="100%" height="100%" fill="{}"/>)", color));
}

void DrawingTest::BuildAtlas(const std::string& name, const std::map<std::string, std::string>& drawings) {
    std::vector<std::filesystem::path> files;
    for (const auto& [drawing, svg] : drawings) {
        // The file's name becomes the second half of the sprite's name: "red" in the atlas "Test"
        // is loaded as "Test/red".
        files.emplace_back(fmt::format("{}/drawings/{}/{}.svg", DataDirectory(), name, drawing));
        Files::WriteAtomically(files.back(), svg);
    }
    ArtBuild::AtlasBuilder(AtlasFolder(name), DataDirectory() + "/art-cache").Build(files);
}

Ref<Camera> DrawingTest::AddCamera() {
    // The size is half the view's height, so 1 unit fills the 100 rows and x runs from -1 to 1
    // across the 200 columns. From z -10, a smaller z is nearer.
    return Spawn("{ tag: MainCamera, position: [0, 0, -10], Camera: { orthographic: true, orthographicSize: 0.5 } }")
        ->GetComponent<Camera>();
}

Picture DrawingTest::Capture() {
    OffscreenContext::Ensure();
    Picture picture = Graphics::CaptureFrame();
    // With ZARN_SHOTS set, every capture is kept there to be looked at, named after its test.
    if (const char* folder = std::getenv("ZARN_SHOTS")) {
        // Static, so that several captures within one test get different file names.
        static int count = 0;
        const std::vector<std::uint8_t> png = picture.EncodePng();
        Files::WriteAtomically(
            Format("{0}/{1}_{2}.png", folder, ::testing::UnitTest::GetInstance()->current_test_info()->name(), ++count),
            std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    return picture;
}

::testing::AssertionResult DrawingTest::Shows(const Picture& picture, int x, int y, Pixel expected) {
    constexpr int kTolerance = 3;
    const Pixel actual = picture.At(x, y);
    // Channels are judged one by one: an expected 128 accepts 125 to 131, which leaves room for
    // rounding in blending.
    for (const int difference :
         {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a}) {
        if (std::abs(difference) > kTolerance) {
            return ::testing::AssertionFailure()
                   << fmt::format("({}, {}) shows {} {} {} {}", x, y, actual.r, actual.g, actual.b, actual.a);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace Testing

/*
 * Checks two things about draw states: that their text form reads and writes faithfully, and that
 * the graphics device can be warmed with them without drawing anything. The text tests give single
 * lines and whole lists to the parser and look at what comes back. The warming tests first ensure
 * an offscreen context, then either hand states straight to the device or queue them through
 * Graphics and let drawn frames work the queue off. Their states are parsed from text too, so a
 * broken parser shows up there as well.
 */
#include "drawing_test.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/render/device/draw_state.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/texture/render_texture.h"

#include <algorithm>

using namespace Velder;
using namespace Testing;

namespace {

TEST(DrawStateText, ReadsBackWhatItWrites) {
    for (const char* line : {
             "Sprites/Default even alpha nodepth rgba:npot-npot,mips,sampled",
             "Sprites/Default uneven opaque depth rgba:pot-npot",
             "Sprites/Additive even additive depth rgba:npot-pot,mips,point,repeats",
             "Text/Default even alpha nodepth grey:pot-pot",
             "Mesh/Cells even alpha nodepth rgba:pot-pot,mips,sampled,repeats rgba:pot-pot,mips,sampled",
         }) {
        const std::optional<DrawState> state = DrawState::FromText(line);
        ASSERT_TRUE(state) << line;
        // The exact string is compared, so the lines above must already list a texture's flags in
        // the order ToText writes them: mips, then sampled or point, then repeats.
        EXPECT_EQ(state->ToText(), line);
    }
}

TEST(DrawStateText, RefusesWhatNoDrawCouldMeet) {
    // These are near misses of readable lines. Note that "sampled" is refused without "mips", and
    // that the number of textures has to suit the shader: two are too many for Sprites/Default,
    // one is too few for Mesh/Cells.
    for (const char* line : {
             "",
             "Sprites/Unknown even alpha nodepth rgba:npot-npot",
             "Sprites/Default even alpha",
             "Sprites/Default even blended nodepth rgba:npot-npot",
             "Sprites/Default flat alpha nodepth rgba:npot-npot",
             "Sprites/Default even alpha nodepth rgba:npot",
             "Sprites/Default even alpha nodepth rgba:npot-npot,sampled",
             "Sprites/Default even alpha nodepth rgba:npot-npot,mips,shiny",
             // The cells' shader samples a border as well as its main texture.
             "Mesh/Cells even alpha nodepth rgba:pot-pot",
             "Sprites/Default even alpha nodepth rgba:pot-pot rgba:pot-pot",
         }) {
        EXPECT_FALSE(DrawState::FromText(line)) << line;
    }
}

TEST(DrawStateText, AListKeepsItsOrderAndLeavesOutWhatDoesNotRead) {
    const std::vector<DrawState> states = DrawState::ListFromText("Text/Default even alpha nodepth grey:pot-pot\n"
                                                                  "Sprites/Gone even alpha nodepth rgba:npot-npot\n"
                                                                  "Mesh/Shaded even opaque depth rgba:npot-npot\n");
    // The unknown shader in the middle costs its own line and nothing after it. This has to be an
    // ASSERT, since the lines below index into the list.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].shader, "Text/Default");
    EXPECT_EQ(states[1].shader, "Mesh/Shaded");
}

TEST(DrawStateText, TheGamesListReadsWhole) {
    const Ref<TextAsset> list = Resources::Load<TextAsset>("Rendering/DrawStates");
    ASSERT_TRUE(list);
    const auto lines = std::ranges::count(list->text, '\n');
    // Without this an empty list would pass, as 0 states equal 0 lines.
    EXPECT_GT(lines, 0);
    // Equality holds when each newline closes one readable state; a line that does not parse makes
    // the list shorter than the count.
    EXPECT_EQ(static_cast<long>(DrawState::ListFromText(list->text).size()), lines);
}

using WarmingTest = DrawingTest;

std::vector<DrawState> SomeStates() {
    return DrawState::ListFromText("Sprites/Default even alpha nodepth rgba:npot-npot,mips,sampled\n"
                                   "Sprites/Default uneven opaque depth rgba:pot-npot\n"
                                   "Text/Default even alpha depth grey:pot-pot\n"
                                   "Mesh/Cells even alpha nodepth rgba:pot-pot,mips,sampled,repeats rgba:pot-pot\n");
}

TEST_F(WarmingTest, WarmsEachStateOnceAndTouchesNoPixel) {
    OffscreenContext::Ensure();
    GraphicsDevice& device = *GraphicsDevice::Current();
    const Ref<RenderTexture> target = Make<RenderTexture>(16, 16);
    // Two of the four states test depth, so the buffer is made before the first state is warmed.
    target->OnDevice().EnsureDepthBuffer();
    device.Clear(target, Color::Red);
    for (const DrawState& state : SomeStates()) {
        // The result tells whether there was anything to do: true the first time a state meets
        // this target, false when the pair is already known.
        EXPECT_TRUE(device.Warm(target, state)) << state.ToText();
        EXPECT_FALSE(device.Warm(target, state)) << state.ToText();
    }
    device.EndWarming();
    const Picture picture = device.ReadPixels(target);
    // The target was cleared to red, so a warming draw that reached a pixel would stand out.
    EXPECT_TRUE(std::ranges::all_of(picture.Pixels(), [](const Pixel& pixel) { return pixel == Red; }));
    // Warming must stay out of the record of drawn states as well, or warmed states would pass for
    // ones a frame really used.
    for (const DrawState& state : SomeStates()) {
        EXPECT_EQ(std::ranges::count(device.StatesDrawn(), state), 0) << state.ToText();
    }
}

TEST_F(WarmingTest, AStateThatAFrameDrewIsNotWarmedAgainOnItsTarget) {
    OffscreenContext::Ensure();
    GraphicsDevice& device = *GraphicsDevice::Current();
    AddCamera();
    Spawn("SpriteRenderer: { sprite: Test/green }");
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    Graphics::DrawFrame(target);
    const auto drawn = std::ranges::find(device.StatesDrawn(), "Sprites/Default", &DrawState::shader);
    ASSERT_NE(drawn, device.StatesDrawn().end());
    // Drawing a state in a frame counts as warming it for that target, so nothing is left to do.
    EXPECT_FALSE(device.Warm(target, *drawn));
    // A target with a depth buffer is another for the rasteriser.
    const Ref<RenderTexture> deep = Make<RenderTexture>(8, 8);
    deep->OnDevice().EnsureDepthBuffer();
    EXPECT_TRUE(device.Warm(deep, *drawn));
}

TEST_F(WarmingTest, AFrameWarmsAtLeastOneStateUntilTheListIsDone) {
    OffscreenContext::Ensure();
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    std::vector<DrawState> states = SomeStates();
    // Each of the other depth test, so that none is one that an earlier test met on such a target.
    for (DrawState& state : states) {
        // Warmth outlives a single test's target, so a state met earlier on a similar one would
        // need no work and would blur the counts below.
        state.depthTest = !state.depthTest;
    }
    Graphics::WarmUp(states);
    // WarmUp merely queues; the states wait for the frames that follow.
    EXPECT_EQ(Graphics::StatesToWarm(), states.size());
    // The first frame begins with the image effects' copy, which on a busy machine can take the whole budget.
    for (std::size_t frame = 0; frame <= states.size() && Graphics::StatesToWarm() > 0; ++frame) {
        const std::size_t before = Graphics::StatesToWarm();
        Graphics::DrawFrame(target);
        if (frame > 0) {
            EXPECT_LT(Graphics::StatesToWarm(), before) << "frame " << frame;
        }
    }
    EXPECT_EQ(Graphics::StatesToWarm(), 0u);
    Graphics::WarmUp(states);
    Graphics::StopWarmingUp();
    EXPECT_EQ(Graphics::StatesToWarm(), 0u);
}

} // namespace

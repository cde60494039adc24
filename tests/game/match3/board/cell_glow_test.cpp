#include "../shipped_board_fixture.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/window/offscreen_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <thread>

using namespace Velder;

namespace {

class CellGlowTest : public Testing::ShippedBoardTest {};

// A won level's bonus makes cells glow, and no draw of the level may have shown their glow before. Read ahead, its
// page is on the device from the levels that the board shows it at, so that the frame of the first glow reads nothing.
TEST_F(CellGlowTest, TheGlowReadAheadIsOnTheDeviceFromTheLevelsThatTheBoardShowsAndTheFirstGlowReadsNothing) {
    Screen::SetResolution(1280, 720);
    OffscreenContext::Ensure();
    Spawn("{ tag: MainCamera, position: [2.1, 2.1, -10], Camera: { orthographic: true, orthographicSize: 4 } }");
    ASSERT_TRUE(Build({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    Graphics::CaptureFrame();
    const Ref<Slot> cell = At(3, 3);
    const Ref<Texture> page = cell->glowSprite->GetSprite()->GetTexture();
    ASSERT_EQ(page->LevelsOnDevice(), 0) << "no cell has glowed yet";

    Slot::ReadAheadGlows();
    EXPECT_TRUE(Texture::AreComingBack());
    for (int frame = 0; frame < 2000 && Texture::AreComingBack(); ++frame) {
        Graphics::CaptureFrame();
        std::this_thread::yield();
    }
    const int firstLevel = page->FirstLevelOnDevice();
    const int levels = page->LevelsOnDevice();
    EXPECT_GT(levels, 0);

    cell->ShowGlow();
    Graphics::CaptureFrame();
    EXPECT_FALSE(Texture::AreComingBack()) << "the glow's draw reads nothing more";
    EXPECT_EQ(page->FirstLevelOnDevice(), firstLevel);
    EXPECT_EQ(page->LevelsOnDevice(), levels);
}

// The read-ahead is the level's end's to ask for: once the goals are met, the page comes to the device a few seconds
// on, while no cell has glowed, and not at the first glow.
TEST_F(CellGlowTest, AWonLevelHasTheGlowsPageOnTheDeviceBeforeAnyCellGlows) {
    Screen::SetResolution(1280, 720);
    OffscreenContext::Ensure();
    Spawn("{ tag: MainCamera, position: [2.1, 2.1, -10], Camera: { orthographic: true, orthographicSize: 4 } }");
    BeginRun(7);
    ASSERT_TRUE(Start({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRGBYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"}));
    const Ref<Texture> page = At(3, 3)->glowSprite->GetSprite()->GetTexture();
    ASSERT_EQ(page->LevelsOnDevice(), 0) << "no cell has glowed yet";

    SessionInfo::current->TestCompleteTarget();
    ASSERT_TRUE(SessionInfo::current->IsCompleteTarget(true));
    bool glowed = false;
    const bool arrived = RunUntil(
        [&] {
            for (const auto& [position, slot] : Slot::allActive) {
                glowed |= slot && slot->glowSprite && slot->glowSprite->Entity()->IsActiveSelf();
            }
            // Pictures on their way go on the device as a frame is drawn.
            if (Texture::AreComingBack()) {
                Graphics::CaptureFrame();
            }
            return glowed || page->LevelsOnDevice() > 0;
        },
        6);
    EXPECT_TRUE(arrived) << "the page never came";
    EXPECT_FALSE(glowed) << "a cell glowed before the page was read ahead";
    EXPECT_GT(page->LevelsOnDevice(), 0);
    EndRun();
}

} // namespace

#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/loading/game_loading_controller.h"

#include <algorithm>
#include <string>

using namespace Velder;

namespace {

class PopupFitTest : public Testing::GuiTest {
protected:
    struct Reach {
        Rect area;
        float frameHeight = 0;
    };

    /// Where the frame and what stands out of it (its ribbon, its close button) lie on the screen, in pixels.
    static Reach Measure(const Ref<RectTransform>& frame) {
        const Ref<Camera> camera = frame->Entity()->GetComponentInParent<Canvas>()->EventCamera();
        const auto onScreen = [&](Vector3 world) {
            return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
        };
        Vector2 min{1e9f, 1e9f};
        Vector2 max{-1e9f, -1e9f};
        const auto take = [&](const RectTransform& rect) {
            for (const Vector3& corner : rect.WorldCorners()) {
                min = Vector2::Min(min, onScreen(corner));
                max = Vector2::Max(max, onScreen(corner));
            }
        };
        take(*frame);
        for (const Ref<Transform>& child : frame->Children()) {
            if (const auto* rect = dynamic_cast<const RectTransform*>(child.Get());
                rect && child->Entity()->IsActiveSelf()) {
                take(*rect);
            }
        }
        const std::array<Vector3, 4> corners = frame->WorldCorners();
        return {Rect::MinMax(min, max), onScreen(corners[1]).y - onScreen(corners[0]).y};
    }
};

// Every window of the game, from the welcome terms to the shop, lies inside the screen with a margin at every shape of
// window, upright ones included, and against the screen's shorter side it is as large as on a 16:9 screen unless that
// would take it past the margin.
TEST_F(PopupFitTest, EveryPopupFitsTheShorterSideWithMarginsAtEveryShape) {
    const std::pair<const char*, const char*> popups[] = {
        {"Loading/LoadingScreen", "Terms/Panel"},
        {"News/NewsPopup", "Frame"},
        {"Store/StorePopup", "Frame"},
        {"DragonEggObtainedPopup", "Frame"},
        {"AlertView", "Frame"},
        {"Match3/OpenMatch3Popup", "Frame"},
        {"Match3/PausePopup", "Frame"},
        {"Match3/LevelStartPopup", "Frame"},
        {"Match3/BuyMoreMovesPopup", "Frame"},
        {"Match3/BuyBoostersPopup", "Frame"},
        {"BreedingScreen/BreedingInfoPopup", "Frame"},
        {"HatchingScreen/MoveDragonsInfoPopup", "Frame"},
        {"HatchingScreen/DragonDuplicatedPopup", "Frame"},
        {"HatchingScreen/RenameDragonPopup", "Frame"},
        {"HatchingScreen/BuildHabitatInfoPopup", "Frame"},
        {"HatchingBusyPopup", "Frame"},
        {"NotEnoughPopups/NotEnoughLives", "Frame"},
        {"NotEnoughPopups/NotEnoughStars", "Frame"},
        {"GUI_Settings", "Frame"},
        {"RequiredDragonPopup", "Frame"},
        {"Semidurables/InfiniteLivesPopup", "Frame"},
        {"GUI_MaintenanceModePopup", "Frame"},
        {"GUI_ErrorPopup", "Frame"},
        {"CrossPromotion/CrossPromoPopup", "Frame"},
        {"Missions/IslandCompletePopup", "Frame"},
        {"Missions/StarsPopup", "Frame"},
    };
    constexpr std::pair<int, int> kShapes[] = {{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}};
    // The margin is 24 units of a 16:9 screen of 720 lines.
    constexpr float kMargin = 24.f / 720;
    for (const auto& [path, framePath] : popups) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        ASSERT_TRUE(prefab) << path;
        const Ref<VelderEntity> popup = Instantiate(prefab);
        // The loading screen logs in when it starts; here only its terms are wanted.
        if (const auto loading = popup->GetComponent<GameLoadingController>()) {
            loading->SetEnabled(false);
        }
        const Ref<Transform> found = popup->GetTransform()->Find(framePath);
        ASSERT_TRUE(found) << path;
        found->Entity()->SetActive(true);
        if (found->Parent() != popup->GetTransform()) {
            found->Parent()->Entity()->SetActive(true);
        }
        const Ref<RectTransform> frame = found.As<RectTransform>();
        float landscapeShare = 0;
        for (const auto& [width, height] : kShapes) {
            Screen::SetResolution(width, height);
            RunFrames(1);
            const Reach reach = Measure(frame);
            const float shorter = static_cast<float>(std::min(width, height));
            const float margin = kMargin * shorter * 0.99f;
            const std::string shape = std::string(path) + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_GE(reach.area.x, margin) << shape;
            EXPECT_GE(reach.area.y, margin) << shape;
            EXPECT_LE(reach.area.XMax(), static_cast<float>(width) - margin) << shape;
            EXPECT_LE(reach.area.YMax(), static_cast<float>(height) - margin) << shape;
            const float share = reach.frameHeight / shorter;
            if (landscapeShare == 0) {
                landscapeShare = share;
                continue;
            }
            // Smaller only where an edge holds it back.
            const float room = std::min({reach.area.x, reach.area.y, static_cast<float>(width) - reach.area.XMax(),
                                         static_cast<float>(height) - reach.area.YMax()});
            if (share < landscapeShare * 0.99f) {
                EXPECT_LT(room, margin / 0.99f * 1.05f + 1) << shape;
            }
        }
        Screen::SetResolution(1280, 720);
        Destroy(popup);
        RunFrames(1);
    }
}

} // namespace

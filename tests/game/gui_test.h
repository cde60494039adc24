#pragma once

#include "engine/core/maths/geometry.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "support/engine_test.h"

#include <string>
#include <utility>
#include <vector>

namespace Testing {

/// A 1280x720 screen with the game's UI root and its screen stack, bound as the game's installer binds them, over the
/// base services; no player hub.
class GuiTest : public EngineTest {
protected:
    using Size = std::pair<int, int>;

    GuiTest();
    ~GuiTest() override;

    /// With `ZARN_SHOTS` set, a picture of the screen at each size goes there, as "<name>_<w>x<h>.png": by default at
    /// 16:9, upright, 4:3 and 21:9.
    void Shoot(const std::string& name,
               const std::vector<Size>& sizes = {{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}});
    /// The view on top of the stack, or none.
    Velder::Ref<Tessaro::GUIControl::UIViewController> TopView() const;
    /// None when nothing is at that path.
    static Velder::Ref<Velder::VelderEntity> EntityAt(const Velder::Ref<Velder::Component>& root,
                                                      const std::string& path);
    /// The rectangle on the screen, in pixels from the bottom left, alone or with every active part under it.
    static Velder::Rect ScreenArea(const Velder::Ref<Velder::Transform>& top, bool withChildren);

    Velder::Ref<Tessaro::GUIControl::UIStackController> stack;
};

} // namespace Testing

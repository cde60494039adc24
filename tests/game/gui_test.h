#pragma once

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

    /// With `ZARN_SHOTS` set, a picture of the screen at each size goes there, as "<name>_<w>x<h>.png".
    void Shoot(const std::string& name, const std::vector<Size>& sizes = {{1280, 720}});
    /// The view on top of the stack, or none.
    Velder::Ref<Tessaro::GUIControl::UIViewController> TopView() const;
    /// None when nothing is at that path.
    static Velder::Ref<Velder::VelderEntity> EntityAt(const Velder::Ref<Velder::Component>& root,
                                                      const std::string& path);

    Velder::Ref<Tessaro::GUIControl::UIStackController> stack;
};

} // namespace Testing

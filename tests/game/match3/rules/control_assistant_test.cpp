#include "engine/render/screen.h"
#include "game/match3/rules/control_assistant.h"
#include "support/pointer_test.h"

using namespace Velder;

namespace {

/// The board's input reader with the mouse of a desktop.
class ControlAssistantTest : public Testing::PointerTest {
protected:
    /// Presses and releases, asking for a double click in each frame as the board does.
    bool PressAndRelease() {
        Mouse({10, 10}, true);
        const bool doubleClick = control->DoubleClick();
        Mouse({10, 10}, false);
        return control->DoubleClick() || doubleClick;
    }

    /// Time without a press, at whose end the board asks once more.
    void Idle(float seconds) {
        RunSeconds(seconds);
        control->DoubleClick();
    }

    Ref<ControlAssistant> control = Spawn("{ ControlAssistant: {} }")->GetComponent<ControlAssistant>();
};

TEST_F(ControlAssistantTest, ASecondPressWithinAThirdOfASecondIsADoubleClickAndASlowerOneIsNot) {
    EXPECT_FALSE(PressAndRelease());
    EXPECT_TRUE(PressAndRelease());

    Idle(1.1f);
    EXPECT_FALSE(PressAndRelease());
    Idle(0.4f);
    EXPECT_FALSE(PressAndRelease()) << "too slow";
    Idle(1.1f);
    EXPECT_FALSE(PressAndRelease());
    EXPECT_TRUE(PressAndRelease()) << "a second later the slow pair is forgotten";
}

TEST_F(ControlAssistantTest, ALevelLetsTheDisplaySleepAsTheDeviceIsSetUpTo) {
    EXPECT_EQ(Screen::GetSleepTimeout(), Screen::SleepTimeout::SystemSetting);
}

} // namespace

/*
 * Opens the habitat info popup on a view stack and checks what closing it does, with and without a
 * callback.
 */
#include "../../gui_test.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/navigation/popup_creation_utils.h"

using namespace Velder;
using Tessaro::GUIControl::TQText;
using Tessaro::GUIControl::UIViewController;

namespace {

class BuildHabitatPopupTest : public Testing::GuiTest {};

TEST_F(BuildHabitatPopupTest, ClosingItLeavesTheStackBeforeItShowsWhereToBuild) {
    const Ref<BuildHabitatInfoPopup> popup = PopupCreationUtils::CreateBuildHabitatInfoPopup();
    ASSERT_TRUE(popup);
    Ref<UIViewController> topWhenCalled;
    int calls = 0;
    popup->Init(stack, Callback<>::Unowned([&] {
                    ++calls;
                    // The top view is recorded inside the callback because order is the point: a
                    // check made after OnClose returns could not tell whether the popup left the
                    // stack before or after the call.
                    topWhenCalled = TopView();
                }));
    RunFrames(30);
    EXPECT_EQ(TopView(), Ref<UIViewController>(popup));
    EXPECT_EQ(EntityAt(popup, "Frame/Ribbon/Title")->GetComponent<TQText>()->Text(), "A home first");
    Shoot("build_habitat_info_popup");
    popup->OnClose();
    // No frame runs after OnClose, so the callback has to fire within that call.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(topWhenCalled, Ref<UIViewController>(popup));
}

TEST_F(BuildHabitatPopupTest, WithoutACallbackClosingOnlyCloses) {
    const Ref<BuildHabitatInfoPopup> popup = PopupCreationUtils::CreateBuildHabitatInfoPopup();
    popup->Init(stack, {});
    RunFrames(30);
    popup->OnClose();
    RunFrames(30);
    EXPECT_FALSE(TopView());
}

} // namespace

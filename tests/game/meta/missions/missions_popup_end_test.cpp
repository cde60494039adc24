#include "engine/scene/velder_entity.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "missions_popup_test.h"

#include <string>
#include <utility>

using namespace Velder;

namespace {

using MissionsPopupEndTest = MissionsPopupTests::MissionsPopupTest;

// The list's end label stands both after the last mission and while the open islands' missions are done and the
// next island waits for more dragons, its missions with it: its words must hold in both, and must not tell the
// waiting player that there is nothing left.
TEST_F(MissionsPopupEndTest, TheEndLabelHoldsWhileTheNextIslandsMissionsWait) {
    const auto player = [](int lastDone, const std::string& islands) {
        std::string missions;
        for (int id = 101; id <= lastDone; ++id) {
            missions += (missions.empty() ? R"({"id": )" : R"(, {"id": )") + std::to_string(id) +
                        R"(, "current_step": 1, "pending_progress": false, "new": false})";
        }
        return R"({"missions": [)" + missions + R"(], "core_islands": )" + islands +
               R"(, "features_unlocked": {"unlockedFeatures": ["MISSION_BUTTON"]}})";
    };
    for (const auto& [state, json] : {std::pair{"the third island still locked", player(106, "[1, 2]")},
                                      std::pair{"every mission done", player(107, "[1, 2, 3]")}}) {
        SCOPED_TRACE(state);
        const Ref<BaseMissionsPopup> popup = Open(json, "dragons", Tab::MISSIONS);
        const Ref<Transform> label = popup->GetTransform()->Find("Frame/Content/Empty");
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->Entity()->IsActiveInHierarchy());
        const std::string said = label->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text();
        EXPECT_NE(said.find("for now"), std::string::npos) << said;
        popup->OnClose();
        RunFrames(5);
    }
}

} // namespace

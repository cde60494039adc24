/*
 * Drives two hub popups, the one that names a dragon and the one that presents an egg, through the
 * same calls their buttons make, and watches the view stack, the player model and the tracker for
 * the outcome. Confirming a name leads from the input field through OnRename to the model and to
 * one tracked record, and then, depending on the cutscene flag, to the missions popup. Frames are
 * run after each step because popups open and close over several frames. A reference to a popup
 * that has closed reads as false, which is how the tests see that it is gone.
 */
#include "engine/ui/widgets/input_field.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"

#include "../../top_view.h"
#include "../hub/hub_fixture.h"

#include <algorithm>
#include <optional>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::UIViewController;

namespace {

/// A story-map player past the first levels, who owns the fire dragon 1 under the name "Sparky".
constexpr const char* kPlayer = R"({"level": 5, "dragons": [{"id": 1, "level": 1, "name": "Sparky"}]})";

class HubDragonPopupsTest : public Testing::RecordedHubTest {
protected:
    // Members are initialised in the order of their declaration, so the hub is built before the
    // stack is resolved. Swapping the two declarations would reverse that.
    HubDragonPopupsTest() : hub(RecordedHub(kPlayer)), stack(Services::Resolve<UIStackController>()) {}

    /// The naming popup as the map opens it after a hatch, or as a cutscene opens it with its flag.
    Ref<DragonNamePopup> Open(bool fromCutscene) {
        const Ref<DragonNamePopup> popup = PopupCreationUtils::CreateDragonNamePopup();
        popup->Init(1, stack, hub, Services::Resolve<Tessaro::Locale::Localization>(), fromCutscene);
        RunFrames(30);
        return popup;
    }

    std::vector<std::string> Renames() const {
        std::vector<std::string> renames;
        std::ranges::copy_if(tracker->Events, std::back_inserter(renames),
                             [](const std::string& event) { return event.starts_with("dragon.name "); });
        return renames;
    }

    /// Confirms the popup with the text typed, or with the name it offered when none is given.
    void Confirm(const Ref<DragonNamePopup>& popup, const std::optional<std::string>& typed) {
        // No value and an empty string differ: the first leaves the field as the popup filled it,
        // the second clears it.
        if (typed) {
            popup->GetComponentInChildren<InputField>()->SetText(*typed);
        }
        popup->OnRename();
        RunFrames(30);
    }

    // Exactly one rename must have been tracked, so a record sent twice fails too. For a changed
    // name the record has to contain "dragon":{"name_changed":true,"id":1}. The size is tested
    // first, which keeps the index valid when nothing was tracked.
    bool TrackedOnceAs(bool changed) const {
        const std::string record =
            std::string(R"("dragon":{"name_changed":)") + (changed ? "true" : "false") + R"(,"id":1})";
        return Renames().size() == 1 && Renames()[0].find(record) != std::string::npos;
    }

    Ref<UIViewController> TopView() const { return Testing::TopView(stack); }

    // Reads the model anew on each call, so it gives the stored name and not the text in the
    // field.
    std::string Name() const { return hub->PlayerModel->Dragons->GetDragonById(1)->DragonName; }

    Ref<PlayerManager> hub;
    Ref<UIStackController> stack;
};

} // namespace

// From a cutscene the popup only names the dragon: the cutscene goes on when it closes, and the missions wait.
TEST_F(HubDragonPopupsTest, TheNameAsItStoodIsTrackedUnchangedAndACutscenesPopupOpensNothingWhenItCloses) {
    const Ref<DragonNamePopup> popup = Open(true);
    ASSERT_TRUE(popup->Entity()->IsActiveInHierarchy());
    EXPECT_EQ(popup->GetComponentInChildren<InputField>()->Text(), "Sparky");
    // Confirming the offered name still counts as a rename for the tracker, only with name_changed
    // false.
    Confirm(popup, std::nullopt);
    EXPECT_FALSE(popup);
    EXPECT_EQ(Name(), "Sparky");
    EXPECT_TRUE(TrackedOnceAs(false)) << testing::PrintToString(Renames());
    EXPECT_FALSE(stack->IsStacked<MissionsPopup>());
}

TEST_F(HubDragonPopupsTest, ANewNameIsTrackedAsChangedAndTheMapsPopupLeadsToTheDragonsMissions) {
    // The new name differs from "Sparky" in the case of one letter, so a comparison that ignored
    // case would track it as unchanged.
    Confirm(Open(false), "sparky");
    EXPECT_EQ(Name(), "sparky") << "names are told apart by case";
    EXPECT_TRUE(TrackedOnceAs(true)) << testing::PrintToString(Renames());
    EXPECT_TRUE(stack->IsStacked<MissionsPopup>());
}

TEST_F(HubDragonPopupsTest, AnEmptyNameKeepsThePopupOpenAndTheNameAsItWas) {
    const Ref<DragonNamePopup> popup = Open(false);
    // An empty text is refused before anything happens: no record, no change in the model, and no
    // step on to the missions.
    Confirm(popup, "");
    EXPECT_TRUE(popup);
    EXPECT_EQ(Name(), "Sparky");
    EXPECT_EQ(Renames(), std::vector<std::string>{});
    EXPECT_FALSE(stack->IsStacked<MissionsPopup>());
}

// A lesson that shows the egg its own way has the popup skipped for the rest of the run; the egg still arrives.
TEST_F(HubDragonPopupsTest, AnEggPopupThatALessonSkipsIsNeverShownAndItsEggStillArrives) {
    const Ref<DragonTypeModel> ember = hub->ConfigModel->Dragons->GetDragonTypeById(1);
    // Counts the runs of the callback that hands the egg over, across both popups of this test.
    int received = 0;
    Object owner;
    const Ref<DragonEggObtainedPopup> shown = PopupCreationUtils::CreateDragonEggObtainedPopup();
    shown->Init(stack, hub, ember, {&owner, [&] { ++received; }});
    RunFrames(30);
    EXPECT_EQ(TopView(), Ref<UIViewController>(shown));
    // Skipping runs the callback at once but does not close the popup. Closing it then runs the
    // callback again, so one popup brings the count to 2.
    shown->SkipDragonEgg();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(TopView(), Ref<UIViewController>(shown)) << "skipping the egg leaves the popup up";
    shown->OnClose();
    RunFrames(2);
    EXPECT_EQ(received, 2);
    EXPECT_EQ(stack->Count(), 0);

    // The flag has to be set before Init. The popup then runs its callback and goes away by itself
    // within two frames, taking the count from 2 to 3 with no call to OnClose.
    hub->GlobalPerSessionDataManager->Tutorials.NeedToSkipSendEggPopup = true;
    const Ref<DragonEggObtainedPopup> skipped = PopupCreationUtils::CreateDragonEggObtainedPopup();
    skipped->Init(stack, hub, ember, {&owner, [&] { ++received; }});
    RunFrames(2);
    EXPECT_EQ(received, 3);
    EXPECT_FALSE(skipped);
    EXPECT_EQ(stack->Count(), 0);
}

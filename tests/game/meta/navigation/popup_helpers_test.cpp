/*
 * Exercises the helpers around popups: the factories that build them from templates, the error
 * popup's way on and off the view stack, the fade speed of a popup stack, and the lookup of
 * animator parameters. The factories run from one table and leave their result without a parent,
 * so the test destroys each object itself. The error helper does push its popup, so that test
 * reaches it through the top of the stack. The fade speed is read from the services while a stack
 * loads, which makes the order of installing and loading matter.
 */
#include "game/meta/navigation/error_popup.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/navigation/stack_controllers.h"

#include "../../gui_test.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/popups/dragon_obtained_popup.h"
#include "game/meta/dragons/popups/hatching_busy_popup.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/popups/store_popup.h"
#include "game/meta/missions/popups/dragon_required_mission_popup.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/missions/popups/popup_island_complete.h"
#include "game/meta/missions/popups/stars_info_popup.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/semidurables/infinite_lives_popup.h"

#include <functional>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

class PopupHelpersTest : public Testing::GuiTest {};

/// Binds the popup fade speed that no installer of the game binds.
class FadeSpeedInstaller final : public Tessaro::Dependency::SubInstaller {
public:
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        // The value differs from the fallback of 4, so the test can tell which of the two a stack
        // has taken.
        container.Bind<float>("popup_fade_speed").ToInstance(2.5f);
    }
};

// Wraps a factory in a function that returns a plain object reference, so that factories with
// different return types fit into one table. T is deduced from the factory's signature, so the
// caller never names it.
template <class T>
std::function<Ref<Object>()> Made(Ref<T> (*create)()) {
    return [create] { return Ref<Object>(create()); };
}

} // namespace

TEST_F(PopupHelpersTest, EveryPopupIsMadeFromItsOwnTemplateAndLeftForTheCallerToPush) {
    using namespace PopupCreationUtils;
    // Each row holds a template path, its factory and the type expected back. Both egg popups
    // share a class and differ only in their template, so for them the name check below is what
    // catches a factory that uses the wrong path. The two blocking scenes have no popup class and
    // come back as bare entities.
    const std::vector<std::tuple<const char*, std::function<Ref<Object>()>, const Type*>> cases{
        {kDragonsRequiredPopup, Made(CreateDragonRequiredPopup), &TypeOf<DragonRequiredMissionPopup>()},
        {kDragonEggObtainedPopup, Made(CreateDragonEggObtainedPopup), &TypeOf<DragonEggObtainedPopup>()},
        {kDragonEggObtainedPopupCore, Made(CreateDragonEggObtainedPopupCore), &TypeOf<DragonEggObtainedPopup>()},
        {kDragonHatchBusyPopup, Made(CreateHatchBusyPopup), &TypeOf<HatchingBusyPopup>()},
        {kNotEnoughLivesPopup, Made(CreateNotEnoughLivesPopup), &TypeOf<NotEnoughLivesPopup>()},
        {kNotEnoughStarsPopup, Made(CreateNotEnoughStarsPopup), &TypeOf<NotEnoughStarsPopup>()},
        {kStorePopup, Made(CreateStorePopup), &TypeOf<StorePopup>()},
        {kStarInfoPopup, Made(CreateStarsInfoPopup), &TypeOf<StarsInfoPopup>()},
        {kBlockPurchaseScene, Made(CreateBlockPurchase), &TypeOf<VelderEntity>()},
        {kBlockScreenScene, Made(CreateBlockScreen), &TypeOf<VelderEntity>()},
        {kMissionsPopup, Made(CreateMissionsPopup), &TypeOf<MissionsPopup>()},
        {kMissionsCorePopup, Made(CreateMissionsCorePopup), &TypeOf<MissionsCorePopup>()},
        {kNewsPopup, Made(CreateNewsPopup), &TypeOf<NewsPopup>()},
        {kBreedingScreen, Made(CreateBreedingScreen), &TypeOf<ScreenControllerBreedingView>()},
        {kBreedingInfoScreen, Made(CreateBreedingInfoPopup), &TypeOf<BreedingInfoPopup>()},
        {kHatchingScreen, Made(CreateHatchingScreen), &TypeOf<ScreenControllerHatchingView>()},
        {kDragonObtainedPopup, Made(CreateDragonObtainedPopup), &TypeOf<DragonObtainedPopup>()},
        {kDragonDuplicatedPopup, Made(CreateDragonDuplicatedPopup), &TypeOf<DragonDuplicatedPopup>()},
        {kDragonNamePopup, Made(CreateDragonNamePopup), &TypeOf<DragonNamePopup>()},
        {kIslandCompletePopup, Made(CreateIslandCompletePopup), &TypeOf<PopupIslandComplete>()},
        {kInfiniteLivesPopup, Made(CreateInfiniteLivesPopup), &TypeOf<InfiniteLivesPopup>()},
        {kDragonDetailView, Made(CreateDragonDetailView), &TypeOf<DragonDetailView>()},
        {kBuildHabitatInfoPopup, Made(CreateBuildHabitatInfoPopup), &TypeOf<BuildHabitatInfoPopup>()},
        {kMoveDragonInfoPopup, Made(CreateMoveDragonsInfoPopup), &TypeOf<MoveDragonsInfoPopup>()},
    };
    for (const auto& [path, create, type] : cases) {
        const Ref<Object> made = create();
        // Stops at the first factory that makes nothing, since the lines below dereference the
        // result.
        ASSERT_TRUE(made) << path;
        EXPECT_TRUE(type->IsInstance(made.Get())) << path;
        // A factory may return a component or the entity itself. The cast gives null for an
        // entity, and both cases are brought down to the entity, which carries the name and the
        // transform.
        const Ref<Component> component = made.As<Component>();
        const Ref<VelderEntity> entity = component ? Ref<VelderEntity>(component->Entity()) : made.As<VelderEntity>();
        // Takes what follows the last slash: a path "Popups/Shop" would give "Shop" and the
        // expected name "Shop(Clone)". A path without a slash is kept whole, because npos plus one
        // wraps round to zero.
        const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
        EXPECT_EQ(entity->Name(), name + "(Clone)") << path;
        EXPECT_FALSE(entity->GetTransform()->Parent()) << path << " is pushed nowhere";
        // The caller owns what a factory makes. Running a frame lets the destruction take effect
        // before the next popup is built.
        Destroy(entity);
        RunFrames(1);
    }
}

TEST_F(PopupHelpersTest, AnErrorPopupCoversTheStackWithItsTextsAndItsButtonTakesItOffAtOnce) {
    // A first popup is shown so that the second has something to cover and to uncover again.
    ErrorUtils::ShowErrorPopup("First", "Underneath");
    const auto first = TopView().As<ScreenControllerErrorPopupView>();
    ASSERT_TRUE(first);
    ErrorUtils::ShowErrorPopup("No connection", "The island could not be reached.");
    const auto second = TopView().As<ScreenControllerErrorPopupView>();
    // The comparison with the first popup matters: it shows that a new view was pushed, rather
    // than the old one being given new texts.
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->Title->Text(), "No connection");
    EXPECT_EQ(second->Message->Text(), "The island could not be reached.");
    EXPECT_FALSE(first->Entity()->IsActiveSelf()) << "the popup below is hidden";

    // Raises the click directly on the button, found by its path in the template, so renaming or
    // moving one of these nodes breaks the test.
    second->Entity()->GetTransform()->Find("Frame/Content/Ok")->Entity()->GetComponent<Button>()->onClick.Raise();
    // Checked before any frame runs: the view leaves the stack and the one below is shown again
    // within the click itself.
    EXPECT_EQ(TopView(), first);
    EXPECT_TRUE(first->Entity()->IsActiveSelf());
    RunFrames(1);
    // The destruction needs a frame, unlike the removal from the stack. A reference to a destroyed
    // object tests false, although the variable was never cleared.
    EXPECT_FALSE(second);
}

TEST_F(PopupHelpersTest, APopupStackFadesAtTheBoundSpeedOrAtFour) {
    const auto popups = VelderEntity::Create("Popups")->AddComponent<PopupsController>();
    // This stack must load before the installer below runs, as it stands for the case where
    // nothing is bound.
    popups->Load();
    EXPECT_EQ(popups->FadeSpeed, 4.0f);

    // The binding goes into the shared services, so the stack loaded after this line finds it. A
    // second stack is made because the speed is picked up in Load.
    Services::Instance()->Install(Make<FadeSpeedInstaller>());
    const auto bound = VelderEntity::Create("BoundPopups")->AddComponent<PopupsController>();
    bound->Load();
    EXPECT_EQ(bound->FadeSpeed, 2.5f);
}

TEST_F(PopupHelpersTest, AnAnimatorKnowsAParameterOnlyByItsExactNameAndOnlyWhileItRuns) {
    const auto controller = Make<AnimatorController>();
    // One parameter of each of two kinds is registered, as the lookup has to search floats as well
    // as triggers.
    controller->floats["Speed"] = 0;
    controller->triggers["Jump"] = "Jumping";
    const auto animator = VelderEntity::Create("Dragon")->AddComponent<Animator>();
    animator->SetController(controller);
    EXPECT_TRUE(AnimatorExtensions::ContainsParam(animator, "Speed"));
    EXPECT_TRUE(AnimatorExtensions::ContainsParam(animator, "Jump"));
    // Differs from the trigger only in the case of its first letter, and must not match.
    EXPECT_FALSE(AnimatorExtensions::ContainsParam(animator, "jump"));
    animator->SetEnabled(false);
    EXPECT_FALSE(AnimatorExtensions::ContainsParam(animator, "Speed"));
    // Enabled again so that the next check can fail for one reason only, the inactive entity.
    animator->SetEnabled(true);
    animator->Entity()->SetActive(false);
    EXPECT_FALSE(AnimatorExtensions::ContainsParam(animator, "Speed"));
}

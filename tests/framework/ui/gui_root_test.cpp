/*
 * Builds the whole UI root from its asset and checks how screens, popups, tooltips and the back
 * button work together on it. GuiRootInstaller instantiates the root and binds its stack and
 * tooltip controllers; the GuiRoot fixture lists that installer in a YAML file, starts the
 * services and resolves both. The tests then push Demo views onto the stack, send mouse and key
 * input, run frames and read view states, cameras and ray hits. The default layers controller is a
 * static that the installer sets and the fixture clears.
 */
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/tooltips/tq_tooltip_trigger.h"
#include "framework/ui/control/tooltips/ui_tooltip_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "input_test.h"

#include <cstdlib>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;

namespace UiTests {

/// Binds what the UI root holds, as the game's installer does.
struct GuiRootInstaller final : Tessaro::Dependency::Installer {
    void InstallBindings(Tessaro::Dependency::IBindingContainer& container) override {
        // The root comes first, because the controllers bound below are components found on its
        // children.
        root = Velder::Instantiate(Resources::Load<VelderEntity>("GUI_Root"));
        // Keeps the root alive when a scene is loaded, as the container goes on holding its
        // controllers.
        DontDestroyOnLoad(root);
        container.Bind<UIStackController>().ToInstance(root->GetComponentInChildren<UIStackController>());
        container.Bind<UITooltipController>().ToInstance(root->GetComponentInChildren<UITooltipController>());
        UIViewController::DefaultLayersController = root->GetComponentInChildren<UILayersController>();
    }

    Ref<VelderEntity> root;
};
// The fixture's YAML names the installer by type, so it has to be registered.
VELDER_REGISTER(GuiRootInstaller);

} // namespace UiTests

namespace {

using namespace UiTests;
using ViewState = UIViewController::ViewState;

class GuiRoot : public InputTest {
protected:
    GuiRoot() {
        UseAssets("framework/ui/assets");
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - Installers/EventSystemsIntaller
  - { type: GuiRootInstaller, _isGlobal: true }
)");
        Services::Instance();
        RunFrames(2);
        stack = Services::Resolve<UIStackController>();
        tooltips = Services::Resolve<UITooltipController>();
    }

    // Leaves no static pointer to this test's layers controller behind for the next one.
    ~GuiRoot() override { UIViewController::DefaultLayersController = nullptr; }

    // Asks for the base type, so a template with any kind of view controller will do.
    Ref<UIViewController> Make(const std::string& name) {
        return UIViewController::Factory().Create(TypeOf<UIViewController>(), "Demo/" + name);
    }

    // Only the view's first canvas counts, and the view must have one with a camera, since nothing
    // is checked on the way.
    static std::string CameraOf(const Ref<UIViewController>& view) {
        const Ref<Canvas> canvas = UILayersController::GetCanvasFromElement(view->Entity()).front();
        return canvas->WorldCamera()->Name();
    }

    // The name of the first hit of the raycast, or an empty string when the point meets nothing.
    static std::string FrontMost(Vector2 point) {
        const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(point);
        return hits.empty() ? "" : Ref<VelderEntity>(hits.front().entity)->Name();
    }

    static Vector2 CentreOf(const Ref<VelderEntity>& entity) {
        return RectTransformUtility::ScreenRect(*RectTransform::Of(entity)).Center();
    }

    /// At 16:9, 4:3 and 19.5:9, when ZARN_SHOTS names a folder.
    void Shoot(const std::string& name) {
        // Without the variable the method returns before it touches the resolution or runs a
        // frame, so the timing of a test differs slightly when pictures are taken.
        const char* folder = std::getenv("ZARN_SHOTS");
        if (!folder) {
            return;
        }
        OffscreenContext::Ensure();
        for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {2436, 1125}}) {
            Screen::SetResolution(width, height);
            RunFrames(1);
            SaveScreenshot(Format("{0}/{1}_{2}.png", folder, name, width));
        }
        // The usual size comes back with a frame of layout, so points measured before the pictures
        // are still right for later input.
        Screen::SetResolution(1280, 720);
        RunFrames(1);
    }

    Ref<UIStackController> stack;
    Ref<UITooltipController> tooltips;
};

TEST_F(GuiRoot, TheRootHoldsTheStackTheTooltipsAndTheirCameras) {
    ASSERT_TRUE(stack);
    ASSERT_TRUE(tooltips);
    EXPECT_FALSE(stack->Blocker->IsActiveSelf());
    EXPECT_EQ(tooltips->State(), ViewState::Shown);
    EXPECT_EQ(CameraOf(tooltips), "Top");
    const auto layers = UIViewController::DefaultLayersController.Get();
    EXPECT_EQ(layers->GetCameraDataByLayer(Layers::NameToLayer("GUILevel1"))->Depth, 10);
}

TEST_F(GuiRoot, APopupOverAScreenWithADragonAndANoteAboveBothDrawInThatOrder) {
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->Push(breeding);
    ASSERT_TRUE(RunUntil([&] { return breeding->State() == ViewState::Shown; }, 2));
    Shoot("screen_alone");
    const Ref<UIViewController> offer = Make("Offer");
    // With `false` the screen below is left showing, as the expectation on `breeding` confirms.
    stack->Push(offer, false);
    // The blocker is active while the popup comes in, so its going off marks the end of the
    // transition.
    ASSERT_TRUE(RunUntil([&] { return !stack->Blocker->IsActiveSelf(); }, 2));
    const Ref<UIViewController> toast = Make("Toast");
    // The toast is shown directly and never enters the stack, so the Pop below removes the offer.
    toast->ShowImmediate();

    EXPECT_EQ(breeding->State(), ViewState::Shown);
    EXPECT_EQ(CameraOf(breeding), "Level1");
    const Ref<VelderEntity> dragon = breeding->GetTransform()->Find("Dragon")->Entity();
    // The dragon's layer lies between the screen's camera, Level1, and the popup's, Level3, so it
    // draws over its own screen but under the popup.
    EXPECT_EQ(Layers::LayerToName(dragon->GetTransform()->Find("Head")->Entity()->Layer()), "GUILevel2");
    EXPECT_EQ(CameraOf(offer), "Level3");
    EXPECT_EQ(CameraOf(toast), "Top");
    Shoot("popup_over_screen");

    // Closing the popup hands its camera back.
    stack->Pop();
    ASSERT_TRUE(RunUntil([&] { return offer->State() == ViewState::Destroyed; }, 2));
    EXPECT_FALSE(stack->GetTransform()->Root()->Find("Cameras/Level3")->Entity()->IsActiveSelf());
}

TEST_F(GuiRoot, ATooltipOpensOnItsTriggerAndClosesOnAPressElsewhere) {
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->PushImmediate(breeding);
    RunFrames(1);
    const Ref<VelderEntity> info = breeding->GetTransform()->Find("Canvas/Info")->Entity();
    const Vector2 onInfo = CentreOf(info);
    // The pointer is first moved onto the button without pressing, and only then tapped.
    Mouse(onInfo, false);
    Tap(onInfo);
    // The controller reports the tooltip as shown right after the tap, while the view itself
    // reaches Shown only once its appearing has run.
    ASSERT_TRUE(tooltips->TooltipIsShown());
    RunSeconds(1.1f);
    const Ref<TQTooltipViewController> tooltip = tooltips->GetComponentInChildren<TQTooltipViewController>();
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->State(), ViewState::Shown);
    // The bubble is the Content child. Both of its corners are tested, which for an upright
    // rectangle means that all of it is on the screen.
    const Rect bubble = RectTransformUtility::ScreenRect(*tooltip->GetTransform()->Find("Content").As<RectTransform>());
    const Rect screen = tooltips->ScreenBounds();
    EXPECT_TRUE(screen.Contains(bubble.Min()) && screen.Contains(bubble.Max()));
    // Above the button it would leave the screen, so it opens to the right.
    EXPECT_GT(bubble.x, onInfo.x - 1);
    Shoot("tooltip");

    // Pressing its trigger again opens it anew; pressing anything else lets it fade away.
    Mouse(onInfo, false);
    Tap(onInfo);
    EXPECT_TRUE(tooltips->TooltipIsShown());
    RunSeconds(1.1f);
    Mouse({640, 400}, false);
    Tap({640, 400});
    EXPECT_FALSE(tooltips->TooltipIsShown());
    // The controller lets go of the tooltip at once, but the view still fades; the two are out of
    // step until the fade ends.
    EXPECT_EQ(tooltip->State(), ViewState::Disappearing);
    RunSeconds(1.1f);
    // With pooling left on, the entity still exists after the fade and is merely inactive.
    EXPECT_FALSE(tooltip->Entity()->IsActiveInHierarchy());
}

} // namespace

namespace {

TEST_F(GuiRoot, HeldAndHoveredTriggersWaitForTheirPointer) {
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->PushImmediate(breeding);
    RunFrames(1);
    const Ref<VelderEntity> info = breeding->GetTransform()->Find("Canvas/Info")->Entity();
    const Ref<TQTooltipTrigger> trigger = info->GetComponent<TQTooltipTrigger>();
    const Vector2 onInfo = CentreOf(info);

    trigger->PressType = TQTooltipTrigger::TriggerType::Hold;
    trigger->HoldTime = 0.5f;
    // 0.3 seconds of pressing is less than the 0.5 needed, and the time after the release does not
    // count towards it.
    Mouse(onInfo, true);
    RunSeconds(0.3f);
    Mouse(onInfo, false);
    RunSeconds(0.5f);
    EXPECT_FALSE(tooltips->TooltipIsShown());
    // A new press counts from zero and opens the tooltip after a full 0.5 seconds.
    Mouse(onInfo, true);
    RunSeconds(0.5f);
    EXPECT_TRUE(tooltips->TooltipIsShown());
    Mouse(onInfo, false);

    // A hovered tooltip ignores its close delay, and goes when the pointer does.
    trigger->PressType = TQTooltipTrigger::TriggerType::Hover;
    trigger->TimeToClose = 0.2f;
    // A tap elsewhere closes the held tooltip, and the wait lets it fade, so hovering starts with
    // none open.
    Mouse({640, 400}, false);
    Tap({640, 400});
    RunSeconds(1.1f);
    EXPECT_FALSE(tooltips->TooltipIsShown());
    Mouse(onInfo, false);
    EXPECT_TRUE(tooltips->TooltipIsShown());
    // 1.5 seconds is far past the 0.2 of TimeToClose, yet the tooltip stays for as long as the
    // pointer does.
    RunSeconds(1.5f);
    EXPECT_TRUE(tooltips->TooltipIsShown());
    Mouse({640, 400}, false);
    EXPECT_FALSE(tooltips->TooltipIsShown());
}

TEST_F(GuiRoot, APressWhileATooltipAppearsReplacesItAtOnceAndThenItClosesAfterItsDelay) {
    // Without pooling a closed tooltip is destroyed, so the second one is a new object and the
    // first can be checked for being gone.
    tooltips->UsePooling = false;
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->PushImmediate(breeding);
    RunFrames(1);
    const Ref<VelderEntity> info = breeding->GetTransform()->Find("Canvas/Info")->Entity();
    info->GetComponent<TQTooltipTrigger>()->TimeToClose = 0.5f;
    const Vector2 onInfo = CentreOf(info);
    Mouse(onInfo, false);
    Tap(onInfo);
    // One frame is enough to start the appearing and too short to finish it, which is the state
    // the second tap must meet.
    RunFrames(1);
    const Ref<TQTooltipViewController> first = tooltips->GetComponentInChildren<TQTooltipViewController>();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->State(), ViewState::Appearing);

    Tap(onInfo);
    // The replaced tooltip goes straight to Hidden, with no fade; its entity is gone a frame
    // later.
    EXPECT_EQ(first->State(), ViewState::Hidden);
    RunFrames(1);
    EXPECT_FALSE(first->Entity());
    const Ref<TQTooltipViewController> second = tooltips->GetComponentInChildren<TQTooltipViewController>();
    ASSERT_TRUE(second);
    RunSeconds(1.1f);
    EXPECT_EQ(second->State(), ViewState::Shown);
    // The delay of 0.5 counts from when the tooltip has appeared, not from the tap, or it would
    // have closed within the 1.1 seconds above. It is still open after 0.3 more and closed after
    // 0.6.
    RunSeconds(0.3f);
    EXPECT_TRUE(tooltips->TooltipIsShown());
    RunSeconds(0.3f);
    EXPECT_FALSE(tooltips->TooltipIsShown());
    EXPECT_EQ(second->State(), ViewState::Disappearing);
}

TEST_F(GuiRoot, NothingCanBePressedWhileAPopupComesIn) {
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->PushImmediate(breeding);
    RunFrames(1);
    const Vector2 onInfo = CentreOf(breeding->GetTransform()->Find("Canvas/Info")->Entity());
    const Ref<UIViewController> offer = Make("Offer");
    stack->Push(offer, false);
    RunFrames(2);
    ASSERT_EQ(offer->State(), ViewState::Appearing);
    // While the popup comes in, Catcher takes every hit at this point, so the tap never reaches
    // the tooltip trigger below.
    EXPECT_EQ(FrontMost(onInfo), "Catcher");
    Mouse(onInfo, false);
    Tap(onInfo);
    EXPECT_FALSE(tooltips->TooltipIsShown());
    ASSERT_TRUE(RunUntil([&] { return !stack->Blocker->IsActiveSelf(); }, 1));
    EXPECT_EQ(offer->State(), ViewState::Shown);
    // Once the blocker is off, the button stays covered: Shade is now in front of it.
    EXPECT_EQ(FrontMost(onInfo), "Shade");
}

TEST_F(GuiRoot, TheBackButtonClosesTheTopViewAndThenAsksToLeave) {
    int asked = 0;
    Object owner;
    // The callback is tied to `owner`, which is declared before it and lives to the end of the
    // test.
    stack->CloseAppShow = {&owner, [&] { ++asked; }};
    const Ref<UIViewController> breeding = Make("Breeding");
    stack->PushImmediate(breeding);
    const Ref<UIViewController> offer = Make("Offer");
    stack->PushImmediate(offer, false);
    Press(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return offer->State() == ViewState::Destroyed; }, 1));
    EXPECT_EQ(breeding->State(), ViewState::Shown);
    Press(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 1));
    // Closing the last view is not yet a request to leave; only a press that finds the stack empty
    // makes one.
    EXPECT_EQ(asked, 0);
    Press(KeyCode::Escape);
    EXPECT_EQ(asked, 1);
}

} // namespace

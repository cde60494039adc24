/*
 * Drives mouse, touch, scroll and focus through the UI's input module and the world's action event
 * system, and checks which of the two reacts. Input mostly goes in through the queue and is
 * settled by running frames; the module then raycasts, and a press counter or a text log shows
 * what was heard. One fixture spawns the UI's event system with the world's system as an inactive
 * child, and a second one builds on it by waking that child and recording its actions. The custom
 * raycaster and the installer are tested at the end on the same base. Screen points assume a
 * 1280x720 screen.
 */
#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/colliders/collider.h"
#include "engine/scene/layers.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/dependency/initializable_manager.h"
#include "framework/ui/eventsystems/action_event_system.h"
#include "framework/ui/eventsystems/action_standalone_input_module.h"
#include "framework/ui/eventsystems/event_systems_intaller.h"
#include "framework/ui/eventsystems/raycasters.h"
#include "framework/ui/eventsystems/tq_standalone_input_module.h"
#include "input_test.h"

using namespace Velder;
using namespace Tessaro::EventSystems;
using namespace UiTests;

namespace {

/// Hears pointer downs, and remembers on which entity.
class PressCounter final : public VelderBehaviour, public IPointerDownHandler {
public:
    // Only the number of calls is kept and the event data is ignored, so a test learns where a
    // press landed by choosing which entity carries the counter.
    void OnPointerDown(PointerEventData&) override { ++presses; }
    int presses = 0;
};

// Holds the UI's event system, a screen with two targets, and a receiver that has no graphic of
// its own and so hears presses only by being registered. The World child stays inactive here,
// which keeps its system out of tests that concern the UI alone.
class Modules : public InputTest {
protected:
    Modules() {
        system = Spawn(R"(
name: UIEvents
EventSystem: {}
TQStandaloneInputModule: {}
children:
  World:
    active: false
    ActionEventSystem: { _preempt: .., _preemptMask: UI }
    ActionStandaloneInputModule: {}
)");
        module = system->GetComponent<TQStandaloneInputModule>();
        screen = Spawn(R"(
base: Widgets/Screen
children:
  Button: { RectTransform: { position: [-300, 0], size: [200, 100] }, Image: {} }
  Trigger: { layer: GUILevel8, RectTransform: { position: [300, 0], size: [200, 100] }, Image: {} }
)");
        receiver = Spawn("name: Tooltips");
        counter = receiver->AddComponent<PressCounter>();
        // One frame passes before any input, so the spawned objects have been through an update
        // when the first press arrives.
        RunFrames(1);
    }

    // Positions are offsets from the screen's centre at (640, 360): the button at -300 has its
    // centre at x = 340 and covers 240 to 440 across and 310 to 410 up. The trigger at +300 is
    // centred on x = 940.
    static constexpr Vector2 OnButton{340, 360};
    static constexpr Vector2 OnTrigger{940, 360};

    Ref<VelderEntity> system;
    Ref<TQStandaloneInputModule> module;
    Ref<VelderEntity> screen;
    Ref<VelderEntity> receiver;
    Ref<PressCounter> counter;
};

TEST_F(Modules, AReceiverHearsEveryPressButThoseOverTheLayersThatItIgnores) {
    // The mask names the layers to ignore, not those to listen to: presses over GUILevel8 are
    // withheld from the receiver.
    module->RegisterEventReceiver(EventTriggerType::PointerDown, receiver, LayerMask::Of({"GUILevel8"}));
    // A second registration for the same event throws even with a different mask, and the list
    // must still hold one entry afterwards.
    EXPECT_THROW(module->RegisterEventReceiver(EventTriggerType::PointerDown, receiver, {}), ArgumentException);
    ASSERT_EQ(module->GetRegisteredEventHandler(EventTriggerType::PointerDown)->size(), 1u);

    // The mouse is judged by what lay under it when it was last processed.
    Mouse(OnButton, false);
    Tap(OnButton);
    EXPECT_EQ(counter->presses, 1);
    Mouse(OnTrigger, false);
    Tap(OnTrigger);
    // The trigger is on GUILevel8, so the count stays where the button's press left it.
    EXPECT_EQ(counter->presses, 1);

    module->UnRegisterEventReceiver(EventTriggerType::PointerDown, receiver);
    // The receiver never registered for Scroll; removing it there must pass without an exception.
    module->UnRegisterEventReceiver(EventTriggerType::Scroll, receiver);
    Tap(OnButton);
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(Modules, APressThatFocusesATextFieldLeavesItFocusedForTyping) {
    // An empty mask ignores no layer, so the press on the field reaches the receiver too. That
    // makes this the case where receiver and field both want the selection.
    module->RegisterEventReceiver(EventTriggerType::PointerDown, receiver, {});
    const Ref<VelderEntity> field = Spawn(R"(
base: Widgets/Screen
children:
  Name: { base: Widgets/TextField, RectTransform: { position: [0, 200], size: [300, 60] } }
)");
    RunFrames(1);
    const Ref<InputField> name = field->GetTransform()->Find("Name")->Entity()->GetComponent<InputField>();
    // The field sits 200 above the centre: 360 + 200 = 560.
    const Vector2 onName{640, 560};
    Mouse(onName, false);
    Tap(onName);
    EXPECT_EQ(counter->presses, 1) << "the receiver still hears the press";
    EXPECT_TRUE(name->IsFocused());
    // Typing comes after the focus check because the text goes to whichever field is focused; the
    // frames that follow let it arrive.
    input.Type("Blaze");
    RunFrames(2);
    EXPECT_EQ(name->Text(), "Blaze");

    // A press elsewhere takes the focus away and makes the receiver the selection again.
    Mouse(OnButton, false);
    Tap(OnButton);
    EXPECT_FALSE(name->IsFocused());
    EXPECT_EQ(EventSystem::Current()->CurrentSelected(), receiver);
}

TEST_F(Modules, AFingerIsJudgedByWhatItTouches) {
    module->RegisterEventReceiver(EventTriggerType::PointerDown, receiver, LayerMask::Of({"GUILevel8"}));
    // No hover comes first, unlike with the mouse: a finger is judged by the point where it
    // begins.
    Touch(1, TouchPhase::Began, OnTrigger);
    Touch(1, TouchPhase::Ended, OnTrigger);
    EXPECT_EQ(counter->presses, 0);
    Touch(2, TouchPhase::Began, OnButton);
    Touch(2, TouchPhase::Ended, OnButton);
    EXPECT_EQ(counter->presses, 1);
    // This point is clear of both button and trigger, and the press still counts, because only
    // ignored layers hold one back.
    Touch(3, TouchPhase::Began, {640, 700});
    Touch(3, TouchPhase::Ended, {640, 700});
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(Modules, AnUnfocusedDesktopWindowProcessesNoInput) {
    module->RegisterEventReceiver(EventTriggerType::PointerDown, receiver, {});
    // The focus rule under test is that of a desktop window, so the platform is set before the
    // focus is taken away.
    Application::Settings().platform = RuntimePlatform::Desktop;
    Application::SetFocused(false);
    Mouse(OnButton, false);
    Tap(OnButton);
    EXPECT_EQ(counter->presses, 0);
    Application::SetFocused(true);
    Mouse(OnButton, false);
    Tap(OnButton);
    // The count is 1 and not 2: the press made without focus is dropped, not delivered late.
    EXPECT_EQ(counter->presses, 1);
}

/// The world's event system beside the UI's, with a record of its actions.
class World : public Modules {
protected:
    World() {
        world = system->GetTransform()->Find("World")->Entity();
        // The child was spawned inactive. It is woken before the handlers are attached, and a
        // frame then runs so that both systems are live when a test begins.
        world->SetActive(true);
        actions = world->GetComponent<ActionEventSystem>();
        Record(actions->OnPointerDown, "down");
        Record(actions->OnPointerClick, "click");
        Record(actions->OnBeginDrag, "begin");
        Record(actions->OnDragMain, "main");
        Record(actions->OnEndDrag, "end");
        Record(actions->OnScroll, "scroll");
        RunFrames(1);
    }

    // Appends the action's name and a space to the log. Drag moves also carry the pointer's id,
    // and a repeat of the last entry is dropped, since one drag can raise many: moves of pointer
    // 1, 1 and 2 are logged as "main1 main2 ". Any other entry in between lets the same id be
    // logged again.
    void Record(IActionEventSystem::PointerAction& action, std::string name) {
        // The handler writes to the log through this, so it must not be raised once the fixture is
        // gone.
        action.Add(&_owner, [this, name](PointerEventData& data) {
            if (name != "main" || log.empty() || !log.ends_with("main" + std::to_string(data.pointerId) + " ")) {
                log += name + (name == "main" ? std::to_string(data.pointerId) : "") + " ";
            }
        });
    }

    // Empties the log as it returns it, so each expectation sees only what happened since the last
    // one.
    std::string TakeLog() { return std::exchange(log, {}); }

    Ref<VelderEntity> world;
    Ref<ActionEventSystem> actions;
    std::string log;

private:
    Object _owner;
};

TEST_F(World, APressOnTheUIDoesNothingToTheWorld) {
    // The world's system is preempted by hits on the UI layer, so the button has to be on it.
    screen->GetTransform()->Find("Button")->Entity()->SetLayer(Velder::Layers::UI);
    Tap(OnButton);
    // This drag ends over the world but began on the button, and where it began decides: nothing
    // is logged.
    Drag(OnButton, {640, 100});
    EXPECT_EQ(TakeLog(), "");

    Tap({640, 650});
    EXPECT_EQ(TakeLog(), "down click ");
    // A drag begun on the world goes on over the UI; released on the world, it also clicks.
    Drag({640, 650}, OnButton);
    // The mouse drag has pointer id -1, hence "main-1". It is released over the button, so no
    // click is logged.
    EXPECT_EQ(TakeLog(), "down begin main-1 end ");
    Drag({640, 650}, {640, 500});
    EXPECT_EQ(TakeLog(), "down begin main-1 click end ");
}

TEST_F(World, WithoutTheUIsSystemTheWorldAsksEveryRaycasterItself) {
    screen->GetTransform()->Find("Button")->Entity()->SetLayer(Velder::Layers::UI);
    // No _preempt is given here, so this system has no UI system to ask and must find the button
    // by itself.
    const Ref<ActionEventSystem> alone =
        Spawn("name: Alone\nActionEventSystem: { _preemptMask: UI }")->GetComponent<ActionEventSystem>();
    PointerEventData pointer(alone);
    pointer.position = OnButton;
    EXPECT_TRUE(alone->PreemptRaycast(pointer));
    pointer.position = {640, 650};
    EXPECT_FALSE(alone->PreemptRaycast(pointer));
}

TEST_F(World, WhatLiesUnderAPreemptingLayerPreemptsAndAnEmptyMaskLetsEverythingThrough) {
    const Ref<VelderEntity> button = screen->GetTransform()->Find("Button")->Entity();
    button->SetLayer(Velder::Layers::Default);
    // The case needs a parent on the UI layer and a child off it; if the screen were elsewhere,
    // the check below would prove nothing.
    ASSERT_EQ(screen->Layer(), Velder::Layers::UI);
    PointerEventData pointer(actions);
    pointer.position = OnButton;
    EXPECT_TRUE(actions->PreemptRaycast(pointer)) << "the button lies under a screen on the UI layer";
    Tap(OnButton);
    EXPECT_EQ(TakeLog(), "");

    // The button goes back to the UI layer so that only the empty mask can explain why the same
    // pointer now gets through.
    button->SetLayer(Velder::Layers::UI);
    const Ref<ActionEventSystem> open =
        Spawn("name: Open\nActionEventSystem: { _preemptMask: [] }")->GetComponent<ActionEventSystem>();
    EXPECT_FALSE(open->PreemptRaycast(pointer));
}

TEST_F(World, TheWorldsModuleUnderAnyOtherEventSystemHitsNothing) {
    const Ref<VelderEntity> button = screen->GetTransform()->Find("Button")->Entity();
    const auto pressed = button->AddComponent<PressCounter>();
    Tap(OnButton);
    // Shows that the button can be pressed at all; without it, an unchanged count further down
    // could just mean a missed target.
    ASSERT_EQ(pressed->presses, 1) << "the UI's own module reaches the button";

    // Switching off the UI's system also takes its World child out of play, leaving the plain
    // event system to become the current one.
    system->SetActive(false);
    const Ref<VelderEntity> plain = Spawn("name: Plain\nEventSystem: {}\nActionStandaloneInputModule: {}");
    RunFrames(1);
    ASSERT_EQ(EventSystem::Current(), plain->GetComponent<EventSystem>());
    Tap(OnButton);
    Touch(4, TouchPhase::Began, OnButton);
    Touch(4, TouchPhase::Ended, OnButton);
    Drag(OnButton, {640, 100});
    // Still the one press from before: mouse, touch and drag through this module added none.
    EXPECT_EQ(pressed->presses, 1);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(World, OnlyTheFirstFingerToDragMovesTheMap) {
    Touch(1, TouchPhase::Began, {100, 650});
    Touch(2, TouchPhase::Began, {1100, 650});
    Touch(1, TouchPhase::Moved, {100, 600});
    Touch(2, TouchPhase::Moved, {1100, 600});
    Touch(1, TouchPhase::Moved, {100, 550});
    Touch(2, TouchPhase::Moved, {1100, 550});
    Touch(1, TouchPhase::Ended, {100, 550});
    Touch(2, TouchPhase::Moved, {1100, 500});
    Touch(2, TouchPhase::Ended, {1100, 500});
    // Both fingers begin a drag, but finger 2 moves nothing while finger 1 is down. The second
    // "main1" appears because finger 2's "begin" came between; "main2" appears only after finger 1
    // has lifted.
    EXPECT_EQ(TakeLog(), "down down begin main1 begin main1 click end main2 click end ");
}

TEST_F(World, ScrollingNeedsTheFocus) {
    // The pointer is first put over the world, clear of the button, so that only the focus can
    // stop the scroll.
    input.MoveMouse({640, 650});
    input.Scroll({0, 1});
    Settle();
    EXPECT_EQ(TakeLog(), "scroll ");
    Application::SetFocused(false);
    input.Scroll({0, 1});
    Settle();
    Application::SetFocused(true);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(World, OnlyTheUIsModuleWakesForAFingerThatIsBeingLifted) {
    // This local is the world's module and hides the fixture's entity of the same name, hence the
    // this-> on the right.
    const auto world = this->world->GetComponent<ActionStandaloneInputModule>();
    // The global input and the UI module's override share one source, so both modules are asked
    // about the very same touches. Both are updated once while it is still empty.
    const auto source = Make<InputSource>();
    Input::SetSource(source);
    module->inputOverride = source;
    world->UpdateModule();
    module->UpdateModule();

    const std::pair<TouchPhase, bool> cases[] = {{TouchPhase::Began, true},
                                                 {TouchPhase::Stationary, true},
                                                 {TouchPhase::Ended, false},
                                                 {TouchPhase::Canceled, false}};
    for (const auto& [phase, wakesTheWorld] : cases) {
        source->touches = {Velder::Touch{.fingerId = 1, .position = OnButton, .phase = phase}};
        EXPECT_EQ(world->ShouldActivateModule(), wakesTheWorld) << static_cast<int>(phase);
        EXPECT_TRUE(module->ShouldActivateModule()) << static_cast<int>(phase);
    }
    source->touches.clear();
    EXPECT_FALSE(world->ShouldActivateModule());
    EXPECT_FALSE(module->ShouldActivateModule());
    // The source is set globally and would outlast this test, so it is taken out again.
    Input::SetSource(nullptr);
}

// Gives a collider's entity a touch priority that can be set from the spawn text, which needs both
// the described field and the registration below.
class Prioritized final : public VelderBehaviour, public ITouchPrioritizable {
public:
    static void Describe(TypeBuilder<Prioritized>& type) { type.Field("priority", &Prioritized::priority); }
    int TouchPriority() const override { return priority; }
    int priority = 0;
};
VELDER_REGISTER(Prioritized);

TEST_F(Modules, TheCustomRaycasterReportsOnlyTheBestHitByItsKey) {
    // The pointer's ray runs through the screen's centre along x = 0 and meets all three boxes,
    // even those 0.3 to the side. Each wins by one key: Near is closest to the eye, Plain is
    // centred on the ray, and Far has the highest priority.
    Spawn("name: Near\nposition: [0.3, 0, 0]\nBoxCollider: {}\nPrioritized: { priority: -2 }");
    Spawn("name: Plain\nposition: [0, 0, 5]\nBoxCollider: {}");
    Spawn("name: Far\nposition: [0.3, 0, 10]\nBoxCollider: {}\nPrioritized: { priority: 5 }");
    // Gives the name of the hit when there is exactly one; no hit and several hits both give an
    // empty text, so a raycaster that reports more than its best fails too.
    const auto best = [&](const Ref<VelderEntity>& eye) {
        PointerEventData pointer(nullptr);
        pointer.position = {640, 360};
        std::vector<RaycastResult> results;
        eye->GetComponent<PhysicsRaycasterCustomSort>()->Raycast(pointer, results);
        return results.size() == 1 ? Ref<VelderEntity>(results[0].entity)->Name() : "";
    };
    const std::pair<const char*, const char*> cases[] = {
        {"Priority", "Far(Clone)"}, {"DistanceToCenter", "Plain(Clone)"}, {"Distance", "Near(Clone)"}};
    for (const auto& [sortType, winner] : cases) {
        const Ref<VelderEntity> eye = Spawn(std::string("position: [0, 0, -10]\nCamera: { cullingMask: all }\n") +
                                            "PhysicsRaycasterCustomSort: { _sortType: " + sortType + " }");
        RunFrames(1);
        EXPECT_EQ(best(eye), winner) << sortType;
        // Each eye is removed before the next is made, so the cameras do not pile up.
        Destroy(eye);
    }

    // Without a camera there is no ray to cast, so this raycaster must report nothing.
    const Ref<VelderEntity> blind = Spawn("position: [0, 0, -10]\nPhysicsRaycasterCustomSort: {}");
    const Ref<VelderEntity> eye =
        Spawn("position: [0, 0, -10]\nCamera: { cullingMask: all }\nPhysicsRaycasterCustomSort: {}");
    RunFrames(1);
    EXPECT_EQ(best(blind), "");
    Destroy(VelderEntity::Find("Far(Clone)"));
    RunFrames(1);
    // With Far gone, Plain has no priority and Near has -2; Plain wins although Near is closer.
    EXPECT_EQ(best(eye), "Plain(Clone)") << "no priority outranks a negative one";
}

TEST_F(Modules, TheInstallerMakesTheEventSystemOnlyWhenItIsWanted) {
    const auto installer = Make<EventSystemsIntaller>();
    installer->Settings.EventSystemPrefab = Resources::Load<EventSystem>("EventSystem");
    {
        // CreateAlways is left alone in this block and the fixture has already spawned an event
        // system, so the installer must not add another.
        Tessaro::Dependency::DependencyContainer container;
        container.Install(installer);
        Tessaro::Dependency::InitializableManager(&container).Initialize();
        container.Dispose();
        EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
    }
    // Now a system is made from the prefab although one exists.
    installer->Settings.CreateAlways = true;
    Tessaro::Dependency::DependencyContainer container;
    container.Install(installer);
    Tessaro::Dependency::InitializableManager(&container).Initialize();
    const auto module = container.Resolve<TQStandaloneInputModule>();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Name(), "EventSystem");
    container.Dispose();
    // Disposing the container also destroys the system that it made; a frame runs before the
    // reference is expected to read as empty.
    RunFrames(1);
    EXPECT_FALSE(module);
}

} // namespace

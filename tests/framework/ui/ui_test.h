#pragma once

#include "engine/core/reflection/enum_names.h"
#include "engine/render/screen.h"
#include "framework/ui/control/transitions/ui_view_animation.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "support/engine_test.h"

namespace UiTests {

/// A transition that lasts so many frames, and remembers what it was bound to.
class FramesAnimation final : public Tessaro::GUIControl::UIViewAnimation {
public:
    explicit FramesAnimation(int frames) : frames(frames) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override { boundTo = entity; }
    Velder::Routine Animate() override;

    int frames;
    Velder::Ref<Velder::VelderEntity> boundTo;
};

class FramesAnimationFactory final : public Tessaro::GUIControl::UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<FramesAnimationFactory>& type);

    Velder::Ref<Tessaro::GUIControl::UIViewAnimation> Create() const override {
        return Velder::Make<FramesAnimation>(Frames);
    }

    int Frames = 3;
};

class TestScreen : public Tessaro::GUIControl::UIViewController {};
class TestPopup : public Tessaro::GUIControl::UIViewController {
public:
    TestPopup() { IsFullScreen = false; }
};
class OtherPopup final : public TestPopup {};

/// A 1280x720 screen, and views made from YAML that record their state changes.
class ViewTest : public Testing::EngineTest {
protected:
    using UIViewController = Tessaro::GUIControl::UIViewController;
    using ViewState = UIViewController::ViewState;

    ViewTest() { Velder::Screen::SetResolution(1280, 720); }

    /// A view of that class with a canvas and a panel, and more YAML for its component.
    template <class T = TestScreen>
    Velder::Ref<T> View(const std::string& name, const std::string& fields = "{}") {
        const Velder::Ref<Velder::VelderEntity> entity =
            Spawn("name: " + name + "\n" + Velder::TypeOf<T>().Name() + ": " + fields + R"(
children:
  Canvas:
    Canvas: {}
    children: { Panel: { RectTransform: { size: [400, 300] } } }
)");
        entity->SetName(name);
        const Velder::Ref<T> view = entity->GetComponent<T>();
        Record(view);
        return view;
    }

    void Record(const Velder::Ref<UIViewController>& view) {
        view->ViewEvent.Add(&_owner, [this](const Velder::Ref<UIViewController>& controller, ViewState state) {
            log += controller->Name() + ":" + Velder::EnumName(state) + " ";
        });
    }

    std::string TakeLog() { return std::exchange(log, {}); }

    std::string log;

private:
    Velder::Object _owner;
};

} // namespace UiTests

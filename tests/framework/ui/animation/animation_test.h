#pragma once

#include "framework/ui/animation/animation.h"
#include "support/engine_test.h"

namespace AnimationTests {

/// A clock that a test sets by hand; an animation on it is a preview.
class ManualClock final : public Velder::Object, public Tessaro::GUIAnimation::ITimeGetter {
public:
    float Get() override { return now; }

    float now = 0;
};

/// A screen whose "Animations" child holds the animations given as YAML, beside widgets to animate.
class AnimationTest : public Testing::EngineTest {
protected:
    using Animation = Tessaro::GUIAnimation::Animation;

    /// `animations` are children of "Animations"; `widgets` further children of the screen.
    Velder::Ref<Velder::VelderEntity> Screen(const std::string& animations, const std::string& widgets = "") {
        screen = Spawn("name: Screen\nRectTransform: { size: [1280, 720] }\nchildren:\n  Box: { RectTransform: {} }\n" +
                       widgets + "\n  Animations:\n    children:\n" + animations);
        return screen;
    }

    Velder::Ref<Animation> AnimationNamed(const std::string& name) const {
        const Velder::Ref<Velder::Transform> found = screen->GetTransform()->Find("Animations/" + name);
        return found ? found->GetComponent<Animation>() : nullptr;
    }

    Velder::Ref<Velder::Transform> Widget(const std::string& path) const { return screen->GetTransform()->Find(path); }

    Velder::Ref<Velder::VelderEntity> screen;
};

} // namespace AnimationTests

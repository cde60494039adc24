#pragma once

#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "support/pointer_test.h"

#include <initializer_list>
#include <string_view>
#include <utility>

/// A 1280x720 screen with an event system, worked through the input queue.
class UiTest : public Testing::PointerTest {
protected:
    UiTest() {
        Velder::Screen::SetResolution(1280, 720);
        Spawn("EventSystem: {}\nStandaloneInputModule: {}");
    }

    /// Shows a screen with these children, given as indented YAML.
    void Show(const std::string& children) {
        screen = Spawn("base: Widgets/Screen\nchildren:" + children);
        RunFrames(1);
    }

    template <class T = Velder::RectTransform>
    Velder::Ref<T> At(std::string_view path) const {
        return screen->GetTransform()->Find(path)->GetComponent<T>();
    }

    Velder::Rect OnScreen(std::string_view path) const { return Velder::RectTransformUtility::ScreenRect(*At(path)); }

    void ExpectOnScreen(std::string_view path, Velder::Rect expected) const {
        SCOPED_TRACE(path);
        const Velder::Rect actual = OnScreen(path);
        EXPECT_NEAR(actual.x, expected.x, 0.05f);
        EXPECT_NEAR(actual.y, expected.y, 0.05f);
        EXPECT_NEAR(actual.width, expected.width, 0.05f);
        EXPECT_NEAR(actual.height, expected.height, 0.05f);
    }

    /// Where each of the parts stands on screen.
    void ExpectOnScreen(std::initializer_list<std::pair<std::string_view, Velder::Rect>> parts) const {
        for (const auto& [path, expected] : parts) {
            ExpectOnScreen(path, expected);
        }
    }

    /// Turns the screen to another shape and lets the layout follow it.
    void Turn(int width, int height) {
        Velder::Screen::SetResolution(width, height);
        RunFrames(2);
    }

    static std::string Hit(Velder::Vector2 point) {
        const std::vector<Velder::RaycastResult> results = Velder::EventSystem::Current()->RaycastAll(point);
        return results.empty() ? "" : results[0].entity->Name();
    }

    Velder::Ref<Velder::VelderEntity> screen;
    Velder::Object owner;
};

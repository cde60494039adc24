#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "launcher/driver/screen_reader.h"
#include "support/screen_extent.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// The one active object at that path, or nothing when there are none or several.
inline Velder::Ref<Velder::VelderEntity> Only(std::string_view path) {
    const std::vector<Velder::Ref<Velder::VelderEntity>> found = ScreenReader::FindAll(path);
    return found.size() == 1 ? found.front() : nullptr;
}

/// Where a widget lies on the screen.
inline Velder::Rect OnScreen(const Velder::Ref<Velder::VelderEntity>& widget) {
    return Velder::RectTransformUtility::ScreenRect(*widget->GetComponent<Velder::RectTransform>());
}

/// An area as a person reads it in a failure: its bottom left corner and its size, in whole pixels.
inline std::string Describe(const Velder::Rect& area) {
    return "(" + std::to_string(static_cast<int>(area.x)) + ", " + std::to_string(static_cast<int>(area.y)) + ") " +
           std::to_string(static_cast<int>(area.width)) + "x" + std::to_string(static_cast<int>(area.height));
}

/// A screen's shape as a test's name: its width and height.
inline std::string ShapeName(Velder::Vector2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

/// Where the map's camera stands, and its size.
struct CameraView {
    static CameraView Now() {
        const Velder::Ref<Velder::Camera> camera = Velder::Camera::Main();
        return {camera->GetTransform()->Position(), camera->orthographicSize};
    }
    /// How far the camera stands from this view now.
    float DistanceNow() const { return (Now().position - position).Magnitude(); }
    bool IsNow() const { return DistanceNow() < 0.01f && std::abs(Now().size - size) < 0.01f; }

    Velder::Vector3 position;
    float size = 0;
};

} // namespace Testing

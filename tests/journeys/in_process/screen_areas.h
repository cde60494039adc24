#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/match3/board/slot.h"
#include "game/match3/session/project.h"
#include "game/match3/view/camera/game_camera.h"
#include "launcher/driver/screen_reader.h"
#include "support/screen_extent.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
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

/// Where a cell of the board lies on the screen.
inline Velder::Rect CellOnScreen(const Velder::Ref<Slot>& slot) {
    const Velder::Ref<Velder::Camera> camera = GameCamera::camera;
    const float half = Project::main->slot_offset / 2;
    const Velder::Vector3 middle = slot->GetTransform()->Position();
    return Velder::Rect::MinMax(camera->WorldToScreenPoint(middle - Velder::Vector3{half, half, 0}).XY(),
                                camera->WorldToScreenPoint(middle + Velder::Vector3{half, half, 0}).XY());
}

/// The cells of the board, where they lie on the screen.
inline Velder::Rect CellsOnScreen() {
    Velder::Rect cells;
    for (const auto& [position, slot] : Slot::all) {
        cells = cells.width > 0 ? Velder::Rect::MinMax(Velder::Vector2::Min(cells.Min(), CellOnScreen(slot).Min()),
                                                       Velder::Vector2::Max(cells.Max(), CellOnScreen(slot).Max()))
                                : CellOnScreen(slot);
    }
    return cells;
}

/// Where a speech bubble's spike's tip and the middle of its broad end lie on the screen: its picture runs from the
/// middle of its top edge down to its bottom left corner.
inline std::pair<Velder::Vector2, Velder::Vector2> SpikeOnScreen(const Velder::Ref<Velder::VelderEntity>& spike) {
    const Velder::Ref<Velder::RectTransform> rect = spike->GetComponent<Velder::RectTransform>();
    const std::array<Velder::Vector3, 4> corners = rect->WorldCorners();
    const Velder::Ref<Velder::Canvas> canvas = rect->GetComponentInParent<Velder::Canvas>();
    const Velder::Ref<Velder::Camera> camera = canvas ? canvas->EventCamera() : nullptr;
    // From the bottom left corner, along the bottom and up the left side, as shares of the picture's 64 pixels.
    const auto at = [&](float across, float up) {
        const Velder::Vector3 point = corners[0] + (corners[3] - corners[0]) * across + (corners[1] - corners[0]) * up;
        return Velder::RectTransformUtility::WorldToScreenPoint(camera, point);
    };
    return {at(10.f / 64, 6.f / 64), at(35.f / 64, 60.f / 64)};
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

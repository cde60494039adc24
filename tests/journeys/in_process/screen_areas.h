#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/match3/board/slot.h"
#include "game/match3/session/project.h"
#include "game/match3/view/camera/game_camera.h"
#include "launcher/driver/screen_reader.h"
#include "support/screen_extent.h"

#include <algorithm>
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

/// Where a label's letters lie on the screen: its rectangle's height, and as wide as its lines about its middle.
inline Velder::Rect LettersOnScreen(const Velder::Ref<Velder::VelderEntity>& text) {
    const Velder::Rect area = OnScreen(text);
    const float width = TextWidthOnScreen(text->GetComponent<Velder::Label>());
    return {area.Center().x - width / 2, area.y, width, area.height};
}

/// Whether two areas share less than a row or a column of pixels.
inline bool Apart(const Velder::Rect& one, const Velder::Rect& other) {
    const Velder::Rect shared = one.Intersection(other);
    return shared.width < 1 || shared.height < 1;
}

/// What the level's top bar tells of how the level stands, each with a name for a failure: the dragon's charge beside
/// the board, its portrait and the count that tells whether a few more moves would fire it, and with `goals` the count
/// of each goal still open. A window over the level that asks about these leaves them in sight.
inline std::vector<std::pair<std::string, Velder::Rect>> LevelStandingOnScreen(bool goals) {
    std::vector<std::pair<std::string, Velder::Rect>> areas;
    for (const char* part :
         {"UIAssistant/Top/Bar/DragonBooster/Portrait/Plate", "UIAssistant/Top/Bar/DragonBooster/Count"}) {
        if (const Velder::Ref<Velder::VelderEntity> found = Only(part)) {
            areas.emplace_back(part, part == std::string_view("UIAssistant/Top/Bar/DragonBooster/Count")
                                         ? LettersOnScreen(found)
                                         : OnScreen(found));
        }
    }
    if (const Velder::Ref<Velder::VelderEntity> bar = Only("UIAssistant/Top/Bar/Goals"); bar && goals) {
        for (const Velder::Ref<Velder::Label>& count : bar->GetComponentsInChildren<Velder::Label>()) {
            if (count->IsActiveAndEnabled() && !count->Text().empty()) {
                areas.emplace_back("the goal's count \"" + count->Text() + "\"", LettersOnScreen(count->Entity()));
            }
        }
    }
    return areas;
}

/// An area as the screen draws it, its corners rounded by `rounding` pixels.
struct RoundedArea {
    Velder::Rect area;
    float rounding = 0;
};

/// Where a window's frame draws its wood on the screen: its picture's outline stands a few of its pixels inside the
/// rectangle, where its shadow lies, and its corners are rounded. The margins and the rounding are the picture's own,
/// in its pixels, which its slicing scales as it scales the corners.
inline RoundedArea FrameWoodOnScreen(const Velder::Ref<Velder::VelderEntity>& frame) {
    constexpr float kLeft = 7, kRight = 7, kTop = 3, kBottom = 15, kRounding = 65;
    const Velder::Ref<Velder::Image> image = frame->GetComponent<Velder::Image>();
    const Velder::Vector4 border = image->OverrideSprite()->Border();
    const Velder::Rect area = OnScreen(frame);
    const float pixel = image->PreferredSize(0) / (border.x + border.z) * area.width /
                        frame->GetComponent<Velder::RectTransform>()->Size().x;
    return {Velder::Rect::MinMax(area.Min() + Velder::Vector2{kLeft, kBottom} * pixel,
                                 area.Max() - Velder::Vector2{kRight, kTop} * pixel),
            kRounding * pixel};
}

/// The ring beside the board that the dragon's charge fills, where its rim lies on the screen: its middle and the
/// radius of its outline, which its picture draws at 59 of the 64 pixels from its middle to its side.
struct RingOnScreen {
    static RingOnScreen Of(const Velder::Ref<Velder::VelderEntity>& ring) {
        const Velder::Rect area = OnScreen(ring);
        return {area.Center(), std::min(area.width, area.height) / 2 * 59 / 64};
    }
    /// Whether a drawn area leaves the ring in sight: not a pixel of it reaches inside the ring's rim.
    bool ClearOf(const RoundedArea& drawn) const {
        const Velder::Vector2 inset{drawn.rounding, drawn.rounding};
        const Velder::Vector2 low = drawn.area.Min() + inset;
        const Velder::Vector2 high = Velder::Vector2::Max(low, drawn.area.Max() - inset);
        const Velder::Vector2 nearest = Velder::Vector2::Min(Velder::Vector2::Max(middle, low), high);
        return (nearest - middle).Magnitude() - drawn.rounding >= radius;
    }

    Velder::Vector2 middle;
    float radius = 0;
};

/// What a window over the screen draws that can cover what is behind it, each with a name for a failure: its frame's
/// own picture, without its parts, and its ribbon and its close button as they are drawn.
inline std::vector<std::pair<std::string, Velder::Rect>> WindowOnScreen(const std::string& window) {
    std::vector<std::pair<std::string, Velder::Rect>> parts;
    for (const std::string part : {"/Frame", "/Frame/Ribbon", "/Frame/Close"}) {
        if (const Velder::Ref<Velder::VelderEntity> found = Only(window + part)) {
            parts.emplace_back(window + part, part == "/Frame" ? OnScreen(found) : DrawnUiArea(found));
        }
    }
    return parts;
}

/// A screen's shape as a test's name: its width and height.
inline std::string ShapeName(Velder::Vector2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

/// The shapes of screen that a player meets: across, wider, 4:3, square, upright phones and an upright tablet.
inline const std::array<Velder::Vector2, 7> kPlayersShapes{
    {{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}};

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

#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Testing {

/// Grows to take in every point it is given, as a camera shows it: the main camera, unless another is named.
struct Extent {
    Velder::Ref<Velder::Camera> camera = Velder::Camera::Main();
    Velder::Vector2 min{1e9f, 1e9f};
    Velder::Vector2 max{-1e9f, -1e9f};

    void Add(Velder::Vector3 world) {
        const Velder::Vector2 point = camera->WorldToScreenPoint(world).XY();
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    void Add(const Velder::Bounds& bounds) {
        for (const Velder::Vector3& corner : Velder::BoxCorners(bounds)) {
            Add(corner);
        }
    }
    /// Every part that the entity and its children draw.
    void AddDrawn(const Velder::Ref<Velder::VelderEntity>& entity) {
        for (const Velder::Ref<Velder::Renderer>& part : entity->GetComponentsInChildren<Velder::Renderer>()) {
            Add(part->WorldBounds());
        }
    }
    /// The screen's area, in pixels from the bottom left, that the points take in.
    Velder::Rect Area() const { return Velder::Rect::MinMax(min, max); }
};

/// The screen's area, in pixels from the bottom left, that the pictures and texts of a widget and of its active
/// children take in: a part that stands out of its parent's rectangle, such as a counter's icon, counts too; one that
/// only catches taps does not.
inline Velder::Rect DrawnUiArea(const Velder::Ref<Velder::VelderEntity>& widget) {
    Velder::Vector2 min{1e9f, 1e9f};
    Velder::Vector2 max{-1e9f, -1e9f};
    for (const Velder::Ref<Velder::Graphic>& part : widget->GetComponentsInChildren<Velder::Graphic>()) {
        if (part->GetColor().a <= 0) {
            continue;
        }
        const Velder::Rect area =
            Velder::RectTransformUtility::ScreenRect(*part->GetComponent<Velder::RectTransform>());
        min = {std::min(min.x, area.x), std::min(min.y, area.y)};
        max = {std::max(max.x, area.XMax()), std::max(max.y, area.YMax())};
    }
    return Velder::Rect::MinMax(min, max);
}

/// The shown texts of a widget and of its active children that the screen draws with letters smaller than `pixels`,
/// each as "name: text (size in pixels)", after any shrinking to fit.
inline std::vector<std::string> TextsSmallerThan(const Velder::Ref<Velder::VelderEntity>& widget, float pixels) {
    std::vector<std::string> small;
    for (const Velder::Ref<Velder::Label>& label : widget->GetComponentsInChildren<Velder::Label>()) {
        const Velder::Ref<Velder::RectTransform> rect = label->GetComponent<Velder::RectTransform>();
        if (label->Text().empty() || label->GetColor().a <= 0 || rect->Size().y <= 0 || !label->IsActiveAndEnabled()) {
            continue;
        }
        const float pixelsPerUnit = Velder::RectTransformUtility::ScreenRect(*rect).height / rect->Size().y;
        const float size = label->Layout().FontSize() * pixelsPerUnit;
        if (size < pixels) {
            small.push_back(label->Entity()->Name() + ": " + label->Text() + " (" + std::to_string(size) + ")");
        }
    }
    return small;
}

/// The letters that a text shows, its tags applied: "<lowercase>Hielo</lowercase>" reads "hielo", and an inline
/// picture shows as nothing.
inline std::string ShownText(std::string_view text) {
    std::string shown;
    for (const Velder::StyledCharacter& character : Velder::ParseMarkup(text, 1, true)) {
        if (character.kind == Velder::StyledCharacter::Kind::Letter) {
            Velder::Strings::AppendCodePoint(shown, character.codePoint);
        }
    }
    return shown;
}

/// How wide the screen draws a label's lines, in pixels, after any shrinking to fit.
inline float TextWidthOnScreen(const Velder::Ref<Velder::Label>& label) {
    const Velder::Ref<Velder::RectTransform> rect = label->GetComponent<Velder::RectTransform>();
    if (rect->Size().x <= 0) {
        return 0;
    }
    const float pixelsPerUnit = Velder::RectTransformUtility::ScreenRect(*rect).width / rect->Size().x;
    return label->Layout().Size().x * pixelsPerUnit;
}

} // namespace Testing

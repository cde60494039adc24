#include "framework/ui/animation/anchors/anchor_utility.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

void AnchorProperties::Describe(TypeBuilder<AnchorProperties>& type) {
    type.Field("AnchorMin", &AnchorProperties::AnchorMin);
    type.Field("AnchorMax", &AnchorProperties::AnchorMax);
    type.Field("OffsetMin", &AnchorProperties::OffsetMin);
    type.Field("OffsetMax", &AnchorProperties::OffsetMax);
}

void AnchorEffectProps::Describe(TypeBuilder<AnchorEffectProps>& type) {
    type.Field("AnchorMin", &AnchorEffectProps::AnchorMin);
    type.Field("AnchorMax", &AnchorEffectProps::AnchorMax);
    type.Field("OffsetMin", &AnchorEffectProps::OffsetMin);
    type.Field("OffsetMax", &AnchorEffectProps::OffsetMax);
}

void AnchorEffectProps::Save(const Ref<Transform>& trans) {
    AnchorUtility::GetAnchors(trans, AnchorMin, AnchorMax, OffsetMin, OffsetMax);
}

namespace AnchorUtility {
namespace {

Ref<RectTransform> RectOf(const Ref<Transform>& trans) {
    return trans.As<RectTransform>();
}

AnchorValues ValuesOf(const RectTransform& rect) {
    return {rect.AnchorMin(), rect.AnchorMax(), rect.OffsetMin(), rect.OffsetMax()};
}

Ref<RectTransform> AnchorParentRect(const Transform& trans) {
    for (Ref<Transform> parent = trans.Parent(); parent; parent = parent->Parent()) {
        if (Ref<RectTransform> rect = RectOf(parent)) {
            return rect;
        }
    }
    return nullptr;
}

/// The rectangle's corners and centre in its anchor parent's own units. The parent's scale, the canvas's among it,
/// is taken out, so that the offsets computed from them are in the units in which the rectangle is laid out.
struct Placement {
    Vector2 base;
    Vector2 size;
    Vector2 min;
    Vector2 max;
    Vector2 center;
};

std::optional<Placement> Measure(const RectTransform& rect) {
    const Ref<RectTransform> parent = AnchorParentRect(rect);
    if (!parent || !FindObjectOfType<Canvas>(true)) {
        return std::nullopt;
    }
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    const Rect& area = parent->GetRect();
    const Vector3 min = parent->InverseTransformPoint(corners[0]);
    const Vector3 max = parent->InverseTransformPoint(corners[2]);
    const Vector3 position = parent->InverseTransformPoint(rect.Position());
    return Placement{
        {area.x, area.y}, area.Size(), {min.x, min.y}, {max.x, max.y}, Vector2(position.x, position.y) - area.Center()};
}

float Fraction(float value, float base, float size) {
    // A parent with no extent on an axis gives the rectangle its centre there.
    return size != 0 ? (value - base) / size : 0.5f;
}

AnchorValues Pin(RectTransform& rect, const Placement& placement, Vector2 anchorMin, Vector2 anchorMax) {
    const Vector2 offsetMin = placement.min - (placement.base + placement.size * anchorMin);
    const Vector2 offsetMax = placement.max - (placement.base + placement.size * anchorMax);
    return SetAnchors(&rect, anchorMin, anchorMax, offsetMin, offsetMax);
}

float ClosestSide(float distance, float half) {
    if (distance > 0.33f * half) {
        return 1;
    }
    if (distance < -0.33f * half) {
        return 0;
    }
    return 0.5f;
}

} // namespace

bool GetAnchors(const Ref<Transform>& trans, Vector2& anchorsMin, Vector2& anchorsMax, Vector2& offsetsMin,
                Vector2& offsetsMax) {
    if (const Ref<RectTransform> rect = RectOf(trans)) {
        anchorsMin = rect->AnchorMin();
        anchorsMax = rect->AnchorMax();
        offsetsMin = rect->OffsetMin();
        offsetsMax = rect->OffsetMax();
    }
    return true;
}

AnchorValues SetAnchors(const Ref<Transform>& trans, Vector2 anchorsMin, Vector2 anchorsMax, Vector2 offsetsMin,
                        Vector2 offsetsMax) {
    const Ref<RectTransform> rect = RectOf(trans);
    if (!rect) {
        return {anchorsMin, anchorsMax, offsetsMin, offsetsMax};
    }
    rect->SetAnchorMin(anchorsMin);
    rect->SetAnchorMax(anchorsMax);
    rect->SetOffsetMin(offsetsMin);
    rect->SetOffsetMax(offsetsMax);
    return ValuesOf(*rect);
}

AnchorValues SetAnchors(const Ref<Transform>& trans, const Ref<Transform>&, AnchorMode anchorsMode, bool) {
    const Ref<RectTransform> rect = RectOf(trans);
    if (!rect) {
        return {};
    }
    const std::optional<Placement> placement = Measure(*rect);
    if (!placement) {
        return ValuesOf(*rect);
    }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    if (anchorsMode == AnchorMode::CurrentPosition) {
        for (int axis = 0; axis < 2; ++axis) {
            anchorMin[axis] = Fraction(placement->min[axis], placement->base[axis], placement->size[axis]);
            anchorMax[axis] = Fraction(placement->max[axis], placement->base[axis], placement->size[axis]);
        }
    } else if (anchorsMode == AnchorMode::ClosestSide) {
        for (int axis = 0; axis < 2; ++axis) {
            anchorMin[axis] = anchorMax[axis] = ClosestSide(placement->center[axis], placement->size[axis] * 0.5f);
        }
    }
    return Pin(*rect, *placement, anchorMin, anchorMax);
}

AnchorValues SetAnchors(const Ref<Transform>& trans, const Ref<Transform>&, Vector2 anchorMin, Vector2 anchorMax,
                        bool) {
    const Ref<RectTransform> rect = RectOf(trans);
    if (!rect) {
        return {};
    }
    const std::optional<Placement> placement = Measure(*rect);
    return placement ? Pin(*rect, *placement, anchorMin, anchorMax) : ValuesOf(*rect);
}

void SetStretchedAnchors(const Ref<Transform>& trans) {
    if (const Ref<RectTransform> rect = RectOf(trans)) {
        const Vector2 offsetMin = rect->OffsetMin();
        const Vector2 offsetMax = rect->OffsetMax();
        rect->SetAnchorMin(Vector2::Zero);
        rect->SetAnchorMax(Vector2::One);
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax(offsetMax);
    }
}

Ref<RectTransform> CreatePivotTransform(const std::string& name) {
    return RectTransform::Of(VelderEntity::Create(name));
}

Ref<RectTransform> CreateParentTransform(const std::string& name) {
    Ref<RectTransform> rect = CreatePivotTransform(name);
    SetStretchedAnchors(rect);
    return rect;
}

Ref<Transform> ConvertTransformToRectTransform(const Ref<Transform>& trans) {
    if (!trans || trans.Is<RectTransform>()) {
        return trans;
    }
    return RectTransform::Of(trans->Entity());
}

bool CanBeAnchored(const Ref<VelderEntity>& go) {
    return go && go->GetTransform().Is<RectTransform>();
}

bool CanBeAnchorParent(const Ref<VelderEntity>& go) {
    return CanBeAnchored(go);
}

Vector2 GetCanvasScale() {
    const Ref<Canvas> canvas = FindObjectOfType<Canvas>(true);
    const float factor = canvas ? canvas->ScaleFactor() : 1;
    return {factor, factor};
}

Ref<Transform> GetAnchorParent(const Ref<Transform>& trans) {
    return trans ? trans->Parent() : nullptr;
}

bool IsFullyAnchored(const Ref<Transform>&) {
    return true;
}

Vector3 GetNormalizedPosition(Vector3 position, const Ref<Transform>&) {
    return position;
}

Vector2 ToPixels(Vector2) {
    throw NotSupportedException("AnchorUtility::ToPixels is not implemented");
}

Vector2 ToClipSpace(Vector2, const Ref<VelderEntity>&) {
    throw NotSupportedException("AnchorUtility::ToClipSpace is not implemented");
}

} // namespace AnchorUtility
} // namespace Tessaro::GUIAnimation

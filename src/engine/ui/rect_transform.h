#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_offset.h"

#include <array>
#include <optional>

namespace Velder {

/// A transform with a rectangle, placed in its parent's rectangle by two anchors. Axis 0 is horizontal.
class RectTransform final : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };

    static void Describe(TypeBuilder<RectTransform>& type);

    /// The entity's rect transform, which takes the place of a plain one if need be.
    static Ref<RectTransform> Of(const Ref<VelderEntity>& entity);

    /// Fractions of the parent's rectangle. Changing them keeps the anchored position and the size delta.
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    /// The point of its own rectangle, in fractions, that is the local origin.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the span of the anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    /// From the lower anchor to the lower left corner, and from the upper anchor to the upper right one.
    Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    Vector2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }

    /// In local space.
    const Rect& GetRect() const { return _rect; }
    Vector2 Size() const { return _rect.Size(); }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    Vector3 WorldCenter() const { return TransformPoint(_rect.Center()); }

    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors it to one edge of its parent.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Makes it cover its parent.
    void Stretch();
    /// False while it still has the size that it was created with.
    bool HasGivenSize(int axis) const { return _hasGivenSize[axis]; }

private:
    void OnEnable() override;
    void OnDisable() override { MarkParentLayout(); }
    void OnLocalPositionSet() override;
    void OnReparented(bool keptWorldPlacement) override;
    void OnSubstituted() override;

    void ReadAnchor(const DataNode& node, LoadContext& context);
    void ReadPivot(const DataNode& node, LoadContext& context);
    void ReadMargin(const DataNode& node, LoadContext& context);
    void SetFixedSize(Vector2 size);
    float Width() const { return _rect.width; }
    void SetWidth(float width) { SetSizeWithCurrentAnchors(0, width); }
    float Height() const { return _rect.height; }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(1, height); }
    void ApplyMargin();

    bool IsStretched(int axis) const { return _anchorMin[axis] != _anchorMax[axis]; }
    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    void SetOffsets(Vector2 min, Vector2 max);
    void Place();
    void PlaceChildren();
    void MarkParentLayout();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    Rect _rect{-50, -50, 100, 100};
    bool _hasGivenSize[2] = {false, false};
    /// Kept until it is enabled or placed otherwise, so that `margin` may stand before or after the size.
    std::optional<RectOffset> _margin;
};

} // namespace Velder

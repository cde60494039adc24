/*
 * Works out a rectangle from its parent's rectangle, its anchors, pivot, anchored position and
 * size delta. Setters change those inputs and end in Place, which derives the local position and
 * `_rect`, and passes a changed `_rect` on to the children, the parent's layout and the entity's
 * behaviours. A pending `_margin` overrides position and size inside Place, so setters that give
 * an exact placement drop it first. The reading methods at the end of Describe turn short forms in
 * data into the same inputs.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/shorthand_field.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

namespace {

struct AnchorPreset {
    std::string_view name;
    Vector2 min;
    // A preset with one point leaves `max` equal to `min`, which makes it unstretched on both
    // axes.
    Vector2 max = min;
};

constexpr AnchorPreset AnchorPresets[] = {
    {"center", {0.5f, 0.5f}},
    {"left", {0, 0.5f}},
    {"right", {1, 0.5f}},
    {"top", {0.5f, 1}},
    {"bottom", {0.5f, 0}},
    {"topLeft", {0, 1}},
    {"topRight", {1, 1}},
    {"bottomLeft", {0, 0}},
    {"bottomRight", {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretchX", {0, 0.5f}, {1, 0.5f}},
    {"stretchY", {0.5f, 0}, {0.5f, 1}},
    {"stretchLeft", {0, 0}, {0, 1}},
    {"stretchRight", {1, 0}, {1, 1}},
    {"stretchTop", {0, 1}, {1, 1}},
    {"stretchBottom", {0, 0}, {1, 0}},
};

/// A preset's name, a point, or both corners as four numbers.
AnchorPreset ReadPreset(const DataNode& node, LoadContext& context) {
    if (node.IsList() && node.children.size() > 2) {
        Vector4 corners;
        ReadValue(corners, node, context);
        return {{}, {corners.x, corners.y}, {corners.z, corners.w}};
    }
    if (node.IsList()) {
        Vector2 point;
        ReadValue(point, node, context);
        return {{}, point};
    }
    for (const AnchorPreset& preset : AnchorPresets) {
        if (preset.name == node.Text()) {
            return preset;
        }
    }
    node.Fail("'" + node.text + "' is not a place such as center, top, bottomLeft, stretch or stretchTop");
}

} // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    // Copies are made in this order, so the exact values come after the short forms, which they make redundant.
    type.Property("size", &RectTransform::Size, &RectTransform::SetFixedSize);
    type.Property("width", &RectTransform::Width, &RectTransform::SetWidth);
    type.Property("height", &RectTransform::Height, &RectTransform::SetHeight);
    type.Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin);
    type.Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
    type.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
    type.Property("pivotPoint", &RectTransform::Pivot, &RectTransform::SetPivot);
    type.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    type.Property("position", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
    ShorthandField<RectTransform>::Describe("anchor", &RectTransform::ReadAnchor);
    ShorthandField<RectTransform>::Describe("pivot", &RectTransform::ReadPivot);
    ShorthandField<RectTransform>::Describe("margin", &RectTransform::ReadMargin);
}
VELDER_REGISTER(RectTransform);

Ref<RectTransform> RectTransform::Of(const Ref<VelderEntity>& entity) {
    const Ref<RectTransform> existing = entity->GetTransform().As<RectTransform>();
    return existing ? existing : entity->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    _anchorMin = anchor;
    Place();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    _anchorMax = anchor;
    Place();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    Place();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _margin.reset();
    _anchoredPosition = position;
    Place();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    _margin.reset();
    _sizeDelta = size;
    _hasGivenSize[0] = _hasGivenSize[1] = true;
    Place();
}

// The position is written directly so that Place runs just once, in SetSizeDelta. Offsets of (10,
// 10) and (-10, -10) with a centred pivot give position 0 and size delta -20 on both axes.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    _anchoredPosition = min + (max - min) * _pivot;
    SetSizeDelta(max - min);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    return {TransformPoint(_rect.Min()), TransformPoint({_rect.x, _rect.YMax()}), TransformPoint(_rect.Max()),
            TransformPoint({_rect.XMax(), _rect.y})};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // On a stretched axis the margin sets the size and would undo this one in Place. On an
    // unstretched axis it only sets the position, so it stays and is applied again with the new
    // size.
    if (IsStretched(axis)) {
        _margin.reset();
    }
    // Under a parent 800 wide with anchors from 0 to 1, a width of 700 needs a delta of -100.
    _sizeDelta[axis] = size - ParentRect().Size()[axis] * (_anchorMax[axis] - _anchorMin[axis]);
    _hasGivenSize[axis] = true;
    Place();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    const bool fromUpperEnd = edge == Edge::Right || edge == Edge::Top;
    _margin.reset();
    _anchorMin[axis] = _anchorMax[axis] = fromUpperEnd ? 1 : 0;
    // For the right edge with inset 10, size 200 and pivot 0.5 this gives -110: the pivot lies 110
    // left of the parent's right edge.
    _anchoredPosition[axis] = fromUpperEnd ? -inset - size * (1 - _pivot[axis]) : inset + size * _pivot[axis];
    SetSizeWithCurrentAnchors(axis, size);
}

void RectTransform::Stretch() {
    _anchorMin = Vector2::Zero;
    _anchorMax = Vector2::One;
    SetOffsets({}, {});
}

void RectTransform::OnEnable() {
    // The position and size that the margin last produced remain; only later calls of Place stop
    // deriving them from it.
    _margin.reset();
    MarkParentLayout();
}

// The reverse of what Place does with the position. `_rect` does not depend on the position, so
// nothing else needs placing.
void RectTransform::OnLocalPositionSet() {
    _margin.reset();
    _anchoredPosition = LocalPosition().XY() - AnchorPoint();
}

void RectTransform::OnReparented(bool keptWorldPlacement) {
    if (keptWorldPlacement) {
        // Size still gives the extent under the old parent, while ParentRect is already the new
        // one, so this must come before Place. A width of 200 stretched across a new parent 300
        // wide gets a delta of -100.
        _sizeDelta = Size() - ParentRect().Size() * (_anchorMax - _anchorMin);
        OnLocalPositionSet();
    }
    Place();
}

void RectTransform::OnSubstituted() {
    _anchoredPosition = LocalPosition().XY();
    Place();
    // Place stops early when `_rect` comes out the same as its initial value, yet the children now
    // have a parent with a rectangle for the first time, so they are placed here in any case.
    PlaceChildren();
}

void RectTransform::ReadAnchor(const DataNode& node, LoadContext& context) {
    const AnchorPreset preset = ReadPreset(node, context);
    // Stretched along exactly one axis. A named bar also moves its pivot to its edge on the other
    // axis, so stretchTop gets a pivot y of 1 and hangs down from the top; corners given as
    // numbers leave the pivot alone.
    const bool isBar = (preset.min.x == preset.max.x) != (preset.min.y == preset.max.y);
    for (int axis = 0; axis < 2; ++axis) {
        if (preset.min[axis] != preset.max[axis]) {
            _anchoredPosition[axis] = _sizeDelta[axis] = 0;
            _hasGivenSize[axis] = true;
        } else if (isBar && !preset.name.empty()) {
            _pivot[axis] = preset.min[axis];
        }
    }
    _anchorMin = preset.min;
    _anchorMax = preset.max;
    Place();
}

void RectTransform::ReadPivot(const DataNode& node, LoadContext& context) {
    const AnchorPreset preset = ReadPreset(node, context);
    if (preset.min != preset.max) {
        node.Fail("a pivot is a single point");
    }
    SetPivot(preset.min);
}

void RectTransform::ReadMargin(const DataNode& node, LoadContext& context) {
    _margin.emplace().ReadData(node, context);
    Place();
}

void RectTransform::SetFixedSize(Vector2 size) {
    for (int axis = 0; axis < 2; ++axis) {
        // A stretched axis takes its size from the parent, so with stretchTop a size of (300, 40)
        // sets only the height.
        if (!IsStretched(axis)) {
            SetSizeWithCurrentAnchors(axis, size[axis]);
        }
    }
}

// Margins of 10 on both sides of a stretched axis give a delta of -20 and, with a centred pivot,
// position 0. An unstretched axis keeps its size and is set off from the edge it is anchored to;
// anchored anywhere between the edges, it ignores the margin.
void RectTransform::ApplyMargin() {
    const Vector2 low{_margin->left, _margin->bottom};
    const Vector2 high{_margin->right, _margin->top};
    for (int axis = 0; axis < 2; ++axis) {
        if (IsStretched(axis)) {
            _sizeDelta[axis] = -low[axis] - high[axis];
        }
        if (IsStretched(axis) || _anchorMin[axis] == 0) {
            _anchoredPosition[axis] = low[axis] + _sizeDelta[axis] * _pivot[axis];
        } else if (_anchorMin[axis] == 1) {
            _anchoredPosition[axis] = -high[axis] - _sizeDelta[axis] * (1 - _pivot[axis]);
        }
    }
}

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent().Get());
    return parent ? parent->_rect : Rect();
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    // The pivot's fraction of the way between the anchors: for a parent from -400 to 400, anchors
    // 0 and 1 and pivot 0.25 give -200.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void RectTransform::Place() {
    if (_margin) {
        ApplyMargin();
    }
    DriveLocalPosition({AnchorPoint() + _anchoredPosition, LocalPosition().z});

    const Vector2 size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const Rect rect{-size.x * _pivot.x, -size.y * _pivot.y, size.x, size.y};
    // The new value is stored before anyone is told, so children and behaviours read the current
    // one. A mere move ends here, because children are placed relative to this transform; a new
    // pivot shifts `_rect` and goes on.
    if (std::exchange(_rect, rect) == rect || IsDestroyed()) {
        return;
    }
    NotePlacementChange();
    PlaceChildren();
    MarkParentLayout();
    // Told last, when the children already have their new places.
    for (const Ref<UIBehaviour>& behaviour : GetComponents<UIBehaviour>()) {
        behaviour->OnRectTransformDimensionsChange();
    }
}

void RectTransform::PlaceChildren() {
    for (const Ref<Transform>& child : Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child.Get())) {
            rect->Place();
        }
    }
}

void RectTransform::MarkParentLayout() {
    if (const Ref<RectTransform> parent = Parent().As<RectTransform>()) {
        LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

} // namespace Velder

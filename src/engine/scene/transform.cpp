#include "engine/scene/transform.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_lifecycle.h"

#include <algorithm>
#include <cstring>

namespace Velder {

namespace {

Vector3 Unscale(Vector3 vector, Vector3 scale) {
    for (int axis = 0; axis < 3; ++axis) {
        vector[axis] = scale[axis] == 0 ? 0 : vector[axis] / scale[axis];
    }
    return vector;
}

/// The angles are a second view of the rotation, so they are not copied: that would round it.
class EulerAnglesField final : public Field {
public:
    void Read(void* instance, const DataNode& node, LoadContext& context) const override {
        Quaternion rotation;
        ReadValue(rotation, node, context);
        static_cast<Transform*>(instance)->SetLocalRotation(rotation);
    }
    void Copy(void*, const void*, CloneContext&) const override {}
    int NumberCount() const override { return 3; }
    Vector4 GetNumbers(const void* instance) const override {
        return Detail::ToNumbers(static_cast<const Transform*>(instance)->LocalEulerAngles());
    }
    void SetNumbers(void* instance, Vector4 numbers) const override {
        static_cast<Transform*>(instance)->SetLocalEulerAngles({numbers.x, numbers.y, numbers.z});
    }
};

} // namespace

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    type.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
    type.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
    TypeOf<Transform>().Description().Add(new EulerAnglesField, TypeOf<Transform>(), "localEulerAngles",
                                          typeid(Vector3));
}
VELDER_REGISTER(Transform);

namespace {

/// Every change until the next call of `Now` is stamped with this.
Transform::Moment currentMoment = 1;
std::uint64_t structureVersion = 0;

/// Exactly, since the vectors' own equality forgives the least moves, and many of them add up.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// The same bits: a zero that changes its sign still changes the matrix worked out from it.
template <typename Value>
bool Identical(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

} // namespace

void Transform::SetLocalPosition(Vector3 position) {
    DriveLocalPosition(position);
    OnLocalPositionSet();
}

// A placement set to what it holds already leaves the matrices as they are: many components set theirs in every
// frame, as a billboard turning to a camera that stands still does, and marking the matrices of the whole branch below
// for working out again has everything that follows their versions do its own work again.
void Transform::DriveLocalPosition(Vector3 position) {
    const Vector3 before = std::exchange(_localPosition, position);
    if (Identical(before, position)) {
        return;
    }
    if (!Same(before, position)) {
        NotePlacementChange();
    }
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    const Quaternion before = std::exchange(_localRotation, rotation);
    if (Identical(before, rotation)) {
        return;
    }
    if (!Same(before, rotation)) {
        NotePlacementChange();
    }
    Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
    const Vector3 before = std::exchange(_localScale, scale);
    if (Identical(before, scale)) {
        return;
    }
    if (!Same(before, scale)) {
        NotePlacementChange();
    }
    Invalidate();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    LocalToWorld();
    return _rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * rotation).Normalized() : rotation);
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::Place(Vector3 position, Quaternion rotation, Vector3 scale) {
    DriveLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
    SetRotation(rotation);
    SetLocalScale(_parent ? Unscale(scale, _parent->LossyScale()) : scale);
}

void Transform::LookAt(Vector3 point, Vector3 up) {
    if (point != Position()) {
        SetRotation(Quaternion::LookRotation(point - Position(), up));
    }
}

void Transform::Rotate(Vector3 angles) {
    SetLocalRotation((_localRotation * Quaternion::Euler(angles)).Normalized());
}

const Matrix4& Transform::LocalToWorld() const {
    if (_stale) {
        _localToWorld = Matrix4::TRS(_localPosition, _localRotation, _localScale);
        _rotation = _localRotation;
        if (_parent) {
            _localToWorld = _parent->LocalToWorld() * _localToWorld;
            _rotation = _parent->_rotation * _localRotation;
        }
        static std::uint32_t lastVersion = 0;
        _worldVersion = ++lastVersion;
        _stale = false;
    }
    return _localToWorld;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return InverseTransformVector(point - Position());
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    return Unscale(_localRotation.Inverse() * (_parent ? _parent->InverseTransformVector(vector) : vector),
                   _localScale);
}

std::uint32_t Transform::WorldVersion() const {
    LocalToWorld();
    return _worldVersion;
}

Transform::Moment Transform::Now() {
    return currentMoment++;
}

std::uint64_t Transform::StructureVersion() {
    return structureVersion;
}

void Transform::NoteStructureChange() {
    ++structureVersion;
}

void Transform::NoteChange() {
    NotePlacementChange();
    _settingsChangedAt = currentMoment;
}

void Transform::NotePlacementChange() {
    // A transform stamped with the current moment has all its ancestors stamped with it too, so the walk up stops
    // at the first one that is. Its own stamp is set regardless: it may have just moved under a new parent.
    _changedAt = currentMoment;
    _ownChangedAt = currentMoment;
    for (Transform* node = _parent; node && node->_changedAt != currentMoment; node = node->_parent) {
        node->_changedAt = currentMoment;
    }
}

bool Transform::OnlyPlacedSince(Moment moment, bool (*matters)(const Transform&)) const {
    for (const Transform* node = _parent; node; node = node->_parent) {
        if (node->_ownChangedAt > moment) {
            return false;
        }
    }
    return OnlyPlacedBelow(moment, matters, false);
}

bool Transform::OnlyPlacedBelow(Moment moment, bool (*matters)(const Transform&), bool moved) const {
    // Below a transform that has moved, everything has moved with it.
    if (!moved && !ChangedSince(moment)) {
        return true;
    }
    if (_settingsChangedAt > moment) {
        return false;
    }
    moved = moved || _ownChangedAt > moment;
    if (moved && matters(*this)) {
        return false;
    }
    return std::ranges::all_of(_children,
                               [&](const Transform* child) { return child->OnlyPlacedBelow(moment, matters, moved); });
}

bool Transform::BranchChangedSince(Moment moment) const {
    return ChangedSince(moment) || OwnOrAboveChangedSince(moment);
}

bool Transform::OwnOrAboveChangedSince(Moment moment) const {
    for (const Transform* node = this; node; node = node->_parent) {
        if (node->_ownChangedAt > moment) {
            return true;
        }
    }
    return false;
}

void Transform::Invalidate() {
    // Everything below a stale transform is stale already.
    if (!std::exchange(_stale, true)) {
        for (Transform* child : _children) {
            child->Invalidate();
        }
    }
}

Ref<Transform> Transform::Root() const {
    return _parent ? _parent->Root() : Ref<Transform>(const_cast<Transform*>(this));
}

void Transform::SetParent(const Ref<Transform>& parent, bool keepWorldPlacement) {
    if (parent && parent->IsChildOf(this)) {
        throw ArgumentException("Cannot move " + Name() + " below itself");
    }
    SceneLifecycle::Reparent(*this, parent ? parent.Get() : nullptr, keepWorldPlacement);
}

bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    return ancestor.Get() == this || (_parent && _parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw OutOfRangeException(Name() + " has no child " + std::to_string(index));
    }
    return _children[index];
}

std::vector<Ref<Transform>> Transform::Children() const {
    return {_children.begin(), _children.end()};
}

Ref<Transform> Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return const_cast<Transform*>(this);
    }
    const std::size_t slash = path.find('/');
    for (Transform* child : _children) {
        if (child->Name() == path.substr(0, slash)) {
            if (Ref<Transform> found = child->Find(slash == std::string_view::npos ? "" : path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const auto indexIn = [](const auto& siblings, const auto* item) {
        return static_cast<int>(std::ranges::find(siblings, item) - siblings.begin());
    };
    return _parent ? indexIn(_parent->_children, this) : indexIn(SceneLifecycle::Roots(), Entity().Get());
}

void Transform::SetSiblingIndex(int index) {
    SceneLifecycle::Reorder(*this, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(INT32_MAX);
}

} // namespace Velder

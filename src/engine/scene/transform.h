#pragma once

#include "engine/core/maths/matrix.h"
#include "engine/scene/component.h"

namespace Velder {

/// An entity's place in the hierarchy and in space.
class Transform : public Component {
public:
    static void Describe(TypeBuilder<Transform>& type);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    /// A child at local zero has exactly its parent's position.
    Vector3 Position() const { return LocalToWorld().Translation(); }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    /// The product of the scales from the top down.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }
    void LookAt(Vector3 point, Vector3 up = Vector3::Up);
    /// About its own axes.
    void Rotate(Vector3 angles);

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorld().TransformPoint(point); }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorld().TransformVector(vector); }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    /// An axis scaled to nothing gives 0.
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 InverseTransformVector(Vector3 vector) const;
    Vector3 InverseTransformDirection(Vector3 direction) const { return Rotation().Inverse() * direction; }
    /// Differs from an earlier reading when the world placement may have changed since.
    std::uint32_t WorldVersion() const;

    /// A moment in the history of the hierarchies, for `ChangedSince`.
    using Moment = std::uint64_t;
    /// Later changes count as after the moment returned.
    static Moment Now();
    /// Whether anything on or below this transform has changed since the moment: a placement or a rectangle, a
    /// child added, removed or reordered, an entity switched on or off, a component added, removed, enabled or
    /// disabled, or a setting that decides what a pointer hits. Asked of a hierarchy's root, it covers the whole
    /// hierarchy, so a result worked out from it alone may be kept while this answers false.
    bool ChangedSince(Moment moment) const { return _changedAt > moment; }
    /// Whether anything that a result worked out from this transform's branch alone can hang on has changed since the
    /// moment: what `ChangedSince` covers, and a change of any ancestor's own, as its placement, its switching or a
    /// setting of its components. A change elsewhere below an ancestor, as in a sibling's branch, does not count.
    bool BranchChangedSince(Moment moment) const;
    /// Whether this transform or an ancestor has had a change of its own since the moment: a placement, a parent, a
    /// switching on or off, or a component or a setting of one added, removed or changed. A result worked out from
    /// the transform's world placement and its own entity alone, as what a ray finds of a collider, holds while this
    /// answers false; what changes below it does not count.
    bool OwnOrAboveChangedSince(Moment moment) const;
    /// Whether all that has changed since the moment, on or below this transform or of its ancestors' own, is the
    /// placement or rectangle of transforms in this branch, with nothing on or below any of them that `matters` picks
    /// out. A result that hangs on the placement of what `matters` picks out alone, and on what else `ChangedSince`
    /// covers, still holds then. A child taken away leaves no mark in the branch: `StructureVersion` tells of that.
    bool OnlyPlacedSince(Moment moment, bool (*matters)(const Transform&)) const;
    /// Records a change of the transform's own, or of its entity's or components' that `ChangedSince` covers.
    void NoteChange();
    /// Differs from an earlier reading once any transform has been given or lost a parent or moved among its siblings,
    /// or any entity a component, or has begun to be destroyed: what is worked out from who stands above whom, and in
    /// which order, may be kept until then.
    static std::uint64_t StructureVersion();

    Ref<Transform> Parent() const { return _parent; }
    Ref<Transform> Root() const;
    /// Takes effect at once. Throws `ArgumentException` for a parent below this transform.
    void SetParent(const Ref<Transform>& parent, bool keepWorldPlacement = true);
    /// True for itself too.
    bool IsChildOf(const Ref<Transform>& ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Ref<Transform> Child(int index) const;
    /// A copy, so the hierarchy may change while it is walked.
    std::vector<Ref<Transform>> Children() const;
    /// The live list, for walks that call no game code.
    const std::vector<Transform*>& ChildList() const { return _children; }
    /// A child by name or a descendant by "a/b" path, active or not.
    Ref<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    /// For a subclass that derives the local position from other values, and must follow when it is set directly.
    virtual void OnLocalPositionSet() {}
    /// Runs in templates and inactive entities too, and before the component hooks.
    virtual void OnReparented(bool keptWorldPlacement) {}
    /// This transform has just taken the place of a plain one, with its parent, children and placement.
    virtual void OnSubstituted() {}
    /// Sets the local position without `OnLocalPositionSet`.
    void DriveLocalPosition(Vector3 position);
    /// Records a change of its placement or rectangle alone.
    void NotePlacementChange();

private:
    friend class SceneLifecycle;

    static void NoteStructureChange();

    void Invalidate();
    void Place(Vector3 position, Quaternion rotation, Vector3 scale);
    bool OnlyPlacedBelow(Moment moment, bool (*matters)(const Transform&), bool moved) const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4 _localToWorld;
    /// Kept with the matrix, and worked out as the product down from the top, as it would be asked for afresh.
    mutable Quaternion _rotation;
    mutable std::uint32_t _worldVersion = 0;
    mutable bool _stale = true;
    Moment _changedAt = 0;
    /// The last change of its own, not of something below it.
    Moment _ownChangedAt = 0;
    /// The last change of its own other than of its placement or rectangle.
    Moment _settingsChangedAt = 0;
};

} // namespace Velder

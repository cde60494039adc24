#pragma once

#include "engine/render/colliders/collider.h"

#include <optional>

/// The taps of a building on the map: a ray hits it only where its sprite, drawn at the sprite's own size, is drawn
/// solidly in the sprite's plane. So a tap beside a picture passes on to the building drawn behind it, and where two
/// pictures overlap the one in front, nearer along the ray, takes it.
class PictureCollider final : public Velder::Collider {
public:
    static void Describe(Velder::TypeBuilder<PictureCollider>& type);

    Velder::Bounds WorldBounds() const override;
    Velder::Vector3 ClosestPoint(Velder::Vector3 point) const override;

    /// The box that the building stands in, in the entity's space, as a box collider's: where to find it on the
    /// screen, and its top the top of the building for what stands over it.
    Velder::Vector3 center;
    Velder::Vector3 size = Velder::Vector3::One;

    /// The top of what the picture shows, in the entity's space: the top edge of its highest solidly drawn cells,
    /// at the middle of the run of them nearest the picture's middle. A picture's empty margin above its drawing
    /// does not count, so that a tap just under this point reaches the building. None without a picture.
    std::optional<Velder::Vector3> DrawnTop() const;
    /// The foot of what the picture shows, found the same way from its lowest solidly drawn cells.
    std::optional<Velder::Vector3> DrawnFoot() const;

private:
    /// Has the picture read ahead of the first ray.
    void Awake() override;
    std::optional<Contact> Intersect(const Velder::Ray& ray) const override;
    /// Whether the sprite is drawn solidly at the point of the entity's plane.
    bool IsDrawnAt(Velder::Vector2 local) const;
    std::optional<Velder::Vector3> DrawnEnd(bool top) const;
};

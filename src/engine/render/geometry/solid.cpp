/*
 * Turns a solid's rings into triangles of one colour each. A builder made for a single call
 * settles the outline, walks the rings in order, joins each to the one before with a band of
 * faces, and closes both ends with a point. Corners and face colours draw from the same random
 * state, so the order of the draws is part of how a body looks.
 */
#include "engine/render/geometry/solid.h"

#include "engine/core/maths/matrix.h"
#include "engine/core/reflection/type_builder.h"

#include <cmath>

namespace Velder {
namespace {

/// Has random numbers of its own: a body looks the same in every run, and loading one disturbs no game's seed.
class SolidBuilder {
public:
    SolidBuilder(const Solid& solid, Geometry& geometry)
        : _solid(solid),
          _geometry(geometry),
          _outline(solid.outline),
          _state(static_cast<std::uint32_t>(solid.seed)),
          _placement(Matrix4::TRS(solid.position, Quaternion::Euler(solid.rotation), solid.scale)) {
        // Runs only where no outline is given; 4 sides give points at 0, 90, 180 and 270 degrees.
        for (int side = 0; solid.outline.empty() && side < solid.sides; ++side) {
            const float angle = 2 * Maths::Pi * static_cast<float>(side) / static_cast<float>(solid.sides);
            _outline.push_back({std::cos(angle), std::sin(angle)});
        }
        if (_outline.size() < 3 || solid.rings.empty()) {
            throw ArgumentException("A solid needs a ring and at least three sides");
        }
    }

    void Build() {
        // The lid is a band from a point at the first ring's height; if that ring is itself a tip,
        // `AddFace` drops the collapsed faces.
        std::vector<Vector3> upper = Tip(_solid.rings.front().y);
        for (const Solid::Ring& ring : _solid.rings) {
            _color = ring.color.value_or(_color);
            const std::vector<Vector3> lower = ring.radius == 0 ? Tip(ring.y) : Corners(ring);
            Skin(upper, lower);
            upper = lower;
        }
        Skin(upper, Tip(_solid.rings.back().y));
    }

private:
    /// From -1 to 1.
    float Stray() {
        _state = _state * 1664525u + 1013904223u;
        const std::uint32_t mixed = (_state ^ _state >> 15) * 2246822519u;
        // The top 24 bits, 0 to 16777215, divided by 8388608 give 0 to just under 2, before 1 is
        // taken off.
        return static_cast<float>(mixed >> 8) / (1 << 23) - 1;
    }

    std::vector<Vector3> Tip(float y) const { return std::vector<Vector3>(_outline.size(), Vector3(0, y, 0)); }

    std::vector<Vector3> Corners(const Solid::Ring& ring) {
        std::vector<Vector3> corners;
        for (const Vector2& point : _outline) {
            const Vector2 flat = point * ring.radius + point.Normalized() * (ring.roughness * Stray());
            corners.emplace_back(flat.x, ring.y + ring.bumpiness * Stray(), flat.y);
        }
        return corners;
    }

    void Skin(const std::vector<Vector3>& upper, const std::vector<Vector3>& lower) {
        for (std::size_t side = 0; side < upper.size(); ++side) {
            // Wraps round: with 8 sides, corner 7 is joined to corner 0.
            const std::size_t next = (side + 1) % upper.size();
            AddFace(upper[side], upper[next], lower[next]);
            AddFace(lower[next], lower[side], upper[side]);
        }
    }

    void AddFace(Vector3 a, Vector3 b, Vector3 c) {
        // Beside a tip, one of a side's two triangles has two equal corners; it goes before a
        // random number is spent on it.
        if (a == b || b == c || c == a) {
            return;
        }
        // A mottle of 0.2 scales the colour by 0.8 to 1.2, and the alpha is put back afterwards.
        // The number is drawn even at a mottle of 0, so changing the mottle leaves the shape
        // alone.
        const Color color = (_color * (1 + _solid.mottle * Stray())).WithAlpha(_color.a);
        const auto vertex = [&](Vector3 local) {
            const Vector3 placed = _placement.TransformPoint(local);
            return Vertex{placed, color, {placed.x, placed.z}, {}};
        };
        _geometry.AddTriangle(vertex(a), vertex(b), vertex(c));
    }

    const Solid& _solid;
    Geometry& _geometry;
    std::vector<Vector2> _outline;
    std::uint32_t _state;
    Matrix4 _placement;
    Color _color = Color::White;
};

} // namespace

void Solid::Ring::Describe(TypeBuilder<Ring>& type) {
    type.Field("y", &Ring::y);
    type.Field("radius", &Ring::radius);
    type.Field("color", &Ring::color);
    type.Field("roughness", &Ring::roughness);
    type.Field("bumpiness", &Ring::bumpiness);
}

void Solid::Describe(TypeBuilder<Solid>& type) {
    type.Field("rings", &Solid::rings);
    type.Field("outline", &Solid::outline);
    type.Field("sides", &Solid::sides);
    type.Field("mottle", &Solid::mottle);
    type.Field("seed", &Solid::seed);
    type.Field("position", &Solid::position);
    type.Field("rotation", &Solid::rotation);
    type.Field("scale", &Solid::scale);
}

void Solid::AddTo(Geometry& geometry) const {
    SolidBuilder(*this, geometry).Build();
}

} // namespace Velder

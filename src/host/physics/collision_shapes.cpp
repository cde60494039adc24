/*
 * Turns shape parameters into Bullet collision shapes and works out their bounds and mass. A body
 * asks Native for a form, which Build makes on first use and the shape then keeps, one for fixed
 * bodies and one for moving ones. Each setter stores its new value and calls Rebuild, which drops
 * both forms and has every attached body apply the shape again. Triangle meshes have no setters,
 * so their indices are checked once, on construction.
 */
#include "host/physics/collision_shapes.h"

#include "engine/core/exception.h"
#include "host/physics/rigid_body.h"

#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Host {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

/// An engine shape that meets nothing, for a shape without any extent. Its bounds are a point.
std::unique_ptr<btCollisionShape> Nothing() {
    return std::make_unique<btCompoundShape>();
}

// Centred on the origin: half extents (1, 2, 3) give a box from (-1, -2, -3) to (1, 2, 3).
JBBox Around(const JVector& halfExtents) {
    return {{-halfExtents.X, -halfExtents.Y, -halfExtents.Z}, halfExtents};
}

/// The triangle arrays the engine's meshes read; they live as long as the mesh over them.
struct TriangleArrays {
    explicit TriangleArrays(const std::vector<JVector>& vertices, const std::vector<TriangleVertexIndices>& triangles) {
        for (const JVector& vertex : vertices) {
            coordinates.insert(coordinates.end(), {vertex.X, vertex.Y, vertex.Z});
        }
        for (const TriangleVertexIndices& triangle : triangles) {
            indices.insert(indices.end(), {triangle.I0, triangle.I1, triangle.I2});
        }
        // Bullet keeps these raw pointers and does not copy the data, so both vectors must be
        // complete here and must not grow afterwards. The strides are in bytes, from one triangle
        // or vertex to the next.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(triangles.size());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(coordinates.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
    }

    std::vector<float> coordinates;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

/// The arrays come first among the bases, so they outlive the shape that reads them.
struct FixedMesh : TriangleArrays, btBvhTriangleMeshShape {
    // The base builds its bounding volume tree while it is constructed, so the arrays must already
    // be filled; `true` asks for quantized boxes in that tree.
    FixedMesh(const std::vector<JVector>& vertices, const std::vector<TriangleVertexIndices>& triangles)
        : TriangleArrays(vertices, triangles), btBvhTriangleMeshShape(&array, true) {}
};

struct MovingMesh : TriangleArrays, btGImpactMeshShape {
    MovingMesh(const std::vector<JVector>& vertices, const std::vector<TriangleVertexIndices>& triangles)
        : TriangleArrays(vertices, triangles), btGImpactMeshShape(&array) {
        // GImpact works out its bounds only on request; without this call the new shape would have
        // none that fit its triangles.
        updateBound();
    }
};

} // namespace

CollisionShape::CollisionShape() = default;

CollisionShape::~CollisionShape() = default;

// A 2 by 3 by 4 box has mass 24; a zero, negative, infinite or NaN volume gives 1, so the result
// is always finite and positive.
float CollisionShape::Mass() const {
    const float volume = Volume();
    return std::isfinite(volume) && volume > 0 ? volume : 1.0f;
}

// The reference holds only until the next Rebuild, which destroys the old form once the bodies
// have been updated.
btCollisionShape& CollisionShape::Native(bool moving) {
    std::unique_ptr<btCollisionShape>& form = moving ? _moving : _fixed;
    if (!form) {
        form = Build(moving);
    }
    return *form;
}

void CollisionShape::Rebuild() {
    // The old forms stay until every body has let go of them.
    std::unique_ptr<btCollisionShape> fixed = std::move(_fixed);
    std::unique_ptr<btCollisionShape> moving = std::move(_moving);
    // Walks a copy, so a body that detaches or attaches itself while it applies the shape does not
    // upset the loop. Both members are empty by now, so Native builds from the new parameters.
    for (RigidBody* body : std::vector<RigidBody*>(_bodies)) {
        body->ApplyShape();
    }
}

// The list holds plain pointers: a body has to detach before it is destroyed, or the next Rebuild
// would call into freed memory.
void CollisionShape::Attach(RigidBody* body) {
    _bodies.push_back(body);
}

void CollisionShape::Detach(RigidBody* body) {
    std::erase(_bodies, body);
}

BoxShape::BoxShape(const JVector& size) : _size(size) {}

void BoxShape::SetSize(const JVector& size) {
    // Stored before Rebuild, because Build reads it when the bodies ask for their new form.
    _size = size;
    Rebuild();
}

JBBox BoxShape::BoundingBox() const {
    return Around(_size * 0.5f);
}

float BoxShape::Volume() const {
    return _size.X * _size.Y * _size.Z;
}

std::unique_ptr<btCollisionShape> BoxShape::Build(bool) const {
    // Bullet takes half extents: a size of (2, 4, 6) is passed as (1, 2, 3).
    return std::make_unique<btBoxShape>(btVector3(_size.X, _size.Y, _size.Z) * 0.5f);
}

SphereShape::SphereShape(float radius) : _radius(radius) {}

void SphereShape::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

JBBox SphereShape::BoundingBox() const {
    return Around({_radius, _radius, _radius});
}

float SphereShape::Volume() const {
    return 4.0f / 3.0f * pi * _radius * _radius * _radius;
}

std::unique_ptr<btCollisionShape> SphereShape::Build(bool) const {
    return std::make_unique<btSphereShape>(_radius);
}

CapsuleShape::CapsuleShape(float length, float radius) : _length(length), _radius(radius) {}

void CapsuleShape::SetLength(float length) {
    _length = length;
    Rebuild();
}

void CapsuleShape::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

JBBox CapsuleShape::BoundingBox() const {
    // The caps add a radius at each end: length 1 and radius 0.5 reach from -1 to 1 along y.
    return Around({_radius, _length * 0.5f + _radius, _radius});
}

float CapsuleShape::Volume() const {
    // Cylinder plus the two half spheres as one sphere, with pi r² factored out: length 1 and
    // radius 0.5 give about 1.31.
    return pi * _radius * _radius * (_length + 4.0f / 3.0f * _radius);
}

std::unique_ptr<btCollisionShape> CapsuleShape::Build(bool) const {
    // Both must be without extent; a capsule with a radius but no length is still a ball.
    if (_radius <= 0 && _length <= 0) {
        return Nothing();
    }
    // Bullet takes the radius first, and its height also leaves out the caps.
    return std::make_unique<btCapsuleShape>(_radius, _length);
}

CylinderShape::CylinderShape(float height, float radius) : _height(height), _radius(radius) {}

void CylinderShape::SetHeight(float height) {
    _height = height;
    Rebuild();
}

void CylinderShape::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

JBBox CylinderShape::BoundingBox() const {
    return Around({_radius, _height * 0.5f, _radius});
}

float CylinderShape::Volume() const {
    return pi * _radius * _radius * _height;
}

std::unique_ptr<btCollisionShape> CylinderShape::Build(bool) const {
    return std::make_unique<btCylinderShape>(btVector3(_radius, _height * 0.5f, _radius));
}

TriangleMeshShape::TriangleMeshShape(std::vector<JVector> vertices, std::vector<TriangleVertexIndices> triangles)
    : _vertices(std::move(vertices)), _triangles(std::move(triangles)) {
    // Checks the members, as the parameters have been moved from. Build passes the indices on
    // unchecked, so a stray one would make Bullet read outside the vertex array.
    if (const std::optional<int> stray = StrayIndex(_vertices.size(), _triangles)) {
        throw Velder::ArgumentException("Triangle vertex " + std::to_string(*stray) + " is not among the " +
                                        std::to_string(_vertices.size()) + " vertices of the mesh");
    }
}

std::optional<int> TriangleMeshShape::StrayIndex(std::size_t vertexCount,
                                                 const std::vector<TriangleVertexIndices>& triangles) {
    for (const TriangleVertexIndices& triangle : triangles) {
        for (const int index : {triangle.I0, triangle.I1, triangle.I2}) {
            // With 3 vertices, 0 to 2 pass, while -1 or 3 is returned.
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
                return index;
            }
        }
    }
    return std::nullopt;
}

JBBox TriangleMeshShape::BoundingBox() const {
    if (_vertices.empty()) {
        return {};
    }
    // Starts from a real vertex; starting from zero would stretch the box of a distant mesh to the
    // origin.
    JBBox box{_vertices.front(), _vertices.front()};
    for (const JVector& vertex : _vertices) {
        box.Min = {std::min(box.Min.X, vertex.X), std::min(box.Min.Y, vertex.Y), std::min(box.Min.Z, vertex.Z)};
        box.Max = {std::max(box.Max.X, vertex.X), std::max(box.Max.Y, vertex.Y), std::max(box.Max.Z, vertex.Z)};
    }
    return box;
}

float TriangleMeshShape::Volume() const {
    // Uses the volume of the bounding box, not of the enclosed space. A flat 4 by 0 by 4 mesh
    // gives 0, which Mass turns into 1.
    const JBBox box = BoundingBox();
    const JVector size = box.Max - box.Min;
    return size.X * size.Y * size.Z;
}

std::unique_ptr<btCollisionShape> TriangleMeshShape::Build(bool moving) const {
    if (_triangles.empty()) {
        return Nothing();
    }
    // Bullet's tree-based mesh is meant for bodies that stay put, so a moving body gets the
    // GImpact form instead.
    if (moving) {
        return std::make_unique<MovingMesh>(_vertices, _triangles);
    }
    return std::make_unique<FixedMesh>(_vertices, _triangles);
}

} // namespace Host

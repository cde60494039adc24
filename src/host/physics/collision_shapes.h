#pragma once

#include "engine/core/object.h"
#include "host/physics/j_vector.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class btCollisionShape;

namespace Host {

class RigidBody;

/// The geometry that engine bodies collide with, shared by every body built on it. A shape keeps its own parameters
/// and builds the engine's form from them, anew after each change, so the bodies built on it change with it.
class CollisionShape : public Velder::Object {
public:
    ~CollisionShape() override;

    /// The box around the shape in its own space, without any collision margin.
    virtual JBBox BoundingBox() const = 0;
    /// The mass of the shape at density 1; a shape without volume counts as 1.
    float Mass() const;

protected:
    CollisionShape();

    virtual float Volume() const = 0;
    /// The engine form; `moving` asks for one that a kinematic or dynamic body can carry.
    virtual std::unique_ptr<btCollisionShape> Build(bool moving) const = 0;
    /// Drops the engine forms and hands the new one to every body built on the shape.
    void Rebuild();

private:
    friend class RigidBody;

    btCollisionShape& Native(bool moving);
    void Attach(RigidBody* body);
    void Detach(RigidBody* body);

    std::unique_ptr<btCollisionShape> _fixed;
    std::unique_ptr<btCollisionShape> _moving;
    std::vector<RigidBody*> _bodies;
};

/// A box of the given full extents.
class BoxShape final : public CollisionShape {
public:
    explicit BoxShape(const JVector& size = {1, 1, 1});

    const JVector& Size() const { return _size; }
    void SetSize(const JVector& size);

    JBBox BoundingBox() const override;

private:
    float Volume() const override;
    std::unique_ptr<btCollisionShape> Build(bool moving) const override;

    JVector _size;
};

class SphereShape final : public CollisionShape {
public:
    explicit SphereShape(float radius = 0.5f);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    JBBox BoundingBox() const override;

private:
    float Volume() const override;
    std::unique_ptr<btCollisionShape> Build(bool moving) const override;

    float _radius;
};

/// A cylinder along the local y axis with half spheres on its ends. Without length and radius it is nothing at all
/// and meets nothing.
class CapsuleShape final : public CollisionShape {
public:
    CapsuleShape(float length, float radius);

    /// The straight part between the two half spheres.
    float Length() const { return _length; }
    float Radius() const { return _radius; }
    void SetLength(float length);
    void SetRadius(float radius);

    JBBox BoundingBox() const override;

private:
    float Volume() const override;
    std::unique_ptr<btCollisionShape> Build(bool moving) const override;

    float _length;
    float _radius;
};

/// A cylinder along the local y axis.
class CylinderShape final : public CollisionShape {
public:
    CylinderShape(float height, float radius);

    float Height() const { return _height; }
    float Radius() const { return _radius; }
    void SetHeight(float height);
    void SetRadius(float radius);

    JBBox BoundingBox() const override;

private:
    float Volume() const override;
    std::unique_ptr<btCollisionShape> Build(bool moving) const override;

    float _height;
    float _radius;
};

/// A surface of triangles. It never changes; a mesh with no triangles meets nothing.
class TriangleMeshShape final : public CollisionShape {
public:
    /// Raises `ArgumentException` for a triangle whose index names no vertex.
    TriangleMeshShape(std::vector<JVector> vertices, std::vector<TriangleVertexIndices> triangles);

    /// The first index of the triangles that names none of `vertexCount` vertices, if there is one.
    static std::optional<int> StrayIndex(std::size_t vertexCount, const std::vector<TriangleVertexIndices>& triangles);

    const std::vector<JVector>& Vertices() const { return _vertices; }
    const std::vector<TriangleVertexIndices>& Triangles() const { return _triangles; }

    JBBox BoundingBox() const override;

private:
    float Volume() const override;
    std::unique_ptr<btCollisionShape> Build(bool moving) const override;

    std::vector<JVector> _vertices;
    std::vector<TriangleVertexIndices> _triangles;
};

} // namespace Host

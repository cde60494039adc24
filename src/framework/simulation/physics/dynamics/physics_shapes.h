#pragma once

#include "framework/data/records/copyable.h"
#include "framework/data/records/network_shareable.h"
#include "framework/data/records/typed_read_parser.h"
#include "framework/data/records/typed_write_serializer.h"
#include "host/physics/j_vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host {
class BoxShape;
class CapsuleShape;
class CollisionShape;
class CylinderShape;
class SphereShape;
class TriangleMeshShape;
} // namespace Host

namespace Tessaro::Physics {

/// A body's collision geometry as it is cloned, compared and sent; it owns the engine shape that bodies are built
/// on. Reading or copying into a box, sphere, capsule or cylinder changes its engine shape in place, and with it
/// every body built on it.
class IPhysicsShape : public IO::INetworkShareable, public IO::ICopyable {
public:
    virtual Velder::Ref<Host::CollisionShape> CollisionShape() const = 0;
    virtual Velder::Ref<IPhysicsShape> Clone() const = 0;
    virtual bool Equals(const IPhysicsShape* other) const = 0;
    virtual int GetHashCode() const = 0;
    virtual std::string ToString() const = 0;
};

/// The type codes of the shapes' wire form.
namespace PhysicsShapeType {
inline constexpr std::uint8_t Box = 1;
inline constexpr std::uint8_t Sphere = 2;
inline constexpr std::uint8_t Capsule = 3;
inline constexpr std::uint8_t Cylinder = 4;
inline constexpr std::uint8_t Mesh = 5;
} // namespace PhysicsShapeType

/// A box of the given full extents.
class PhysicsBoxShape final : public Velder::Object, public IPhysicsShape {
public:
    explicit PhysicsBoxShape(const Host::JVector& size = {1, 1, 1});
    explicit PhysicsBoxShape(Velder::Ref<Host::BoxShape> shape);

    Host::JVector Size() const;

    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

private:
    Velder::Ref<Host::BoxShape> _shape;
};

class PhysicsSphereShape final : public Velder::Object, public IPhysicsShape {
public:
    explicit PhysicsSphereShape(float radius = 0.5f);

    float Radius() const;

    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

private:
    Velder::Ref<Host::SphereShape> _shape;
};

/// Length is the straight middle part.
class PhysicsCapsuleShape final : public Velder::Object, public IPhysicsShape {
public:
    PhysicsCapsuleShape();
    PhysicsCapsuleShape(float length, float radius);

    float Length() const;
    float Radius() const;

    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

private:
    Velder::Ref<Host::CapsuleShape> _shape;
};

class PhysicsCylinderShape final : public Velder::Object, public IPhysicsShape {
public:
    PhysicsCylinderShape();
    PhysicsCylinderShape(float height, float radius);

    float Height() const;
    float Radius() const;

    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

private:
    Velder::Ref<Host::CylinderShape> _shape;
};

/// Triangles over a list of vertices. Reading or copying makes a new engine shape; bodies built earlier keep the old.
class PhysicsMeshShape final : public Velder::Object, public IPhysicsShape {
public:
    PhysicsMeshShape();
    /// Raises `ArgumentException` for a triangle index that names no vertex.
    PhysicsMeshShape(std::vector<Host::JVector> vertices, std::vector<Host::TriangleVertexIndices> indices);

    const std::vector<Host::JVector>& Vertices() const { return _vertices; }
    const std::vector<Host::TriangleVertexIndices>& Indices() const { return _indices; }

    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    /// Raises `FormatException` for a triangle index that names no vertex read.
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

private:
    void Build();

    std::vector<Host::JVector> _vertices;
    std::vector<Host::TriangleVertexIndices> _indices;
    Velder::Ref<Host::TriangleMeshShape> _shape;
};

/// Two nulls are equal, one null is not; otherwise the shapes compare.
template <class S>
    requires std::is_base_of_v<IPhysicsShape, S>
bool operator==(const Velder::Ref<S>& a, const Velder::Ref<S>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->Equals(b.Get());
}

/// Writes a shape behind the code of its class.
class PhysicsShapeSerializer final : public IO::TypedWriteSerializer<IPhysicsShape> {
public:
    /// Made on first use, as the registrations need the type registry.
    static PhysicsShapeSerializer& Instance();

    PhysicsShapeSerializer();
};

class PhysicsShapeParser final : public IO::TypedReadParser<IPhysicsShape> {
public:
    static PhysicsShapeParser& Instance();

    PhysicsShapeParser();
};

} // namespace Tessaro::Physics

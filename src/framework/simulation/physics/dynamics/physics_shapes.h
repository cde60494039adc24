#pragma once

#include "framework/data/records/copyable.h"
#include "framework/data/records/network_shareable.h"
#include "framework/data/records/typed_read_parser.h"
#include "framework/data/records/typed_write_serializer.h"
#include "host/physics/j_vector.h"

#include <cstdint>
#include <string>
#include <utility>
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

/// What the box, sphere, capsule and cylinder share. Their parameters live in their engine shape, which they read
/// and copy into in place, so the bodies built on it change with it; they go on the wire in the order the class
/// lists them, and compare, hash and print in that order too. `Self` is the class built on it.
template <class Self, class Engine>
class EngineShapeForm : public Velder::Object, public IPhysicsShape {
public:
    Velder::Ref<Host::CollisionShape> CollisionShape() const override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
    Velder::Ref<IPhysicsShape> Clone() const override;
    void Copy(const IO::ICopyable& other) override;
    bool Equals(const IPhysicsShape* other) const override;
    int GetHashCode() const override;
    std::string ToString() const override;

protected:
    explicit EngineShapeForm(Velder::Ref<Engine> shape) : _shape(std::move(shape)) {}

    Velder::Ref<Engine> _shape;
};

/// A box of the given full extents.
class PhysicsBoxShape final : public EngineShapeForm<PhysicsBoxShape, Host::BoxShape> {
public:
    explicit PhysicsBoxShape(const Host::JVector& size = {1, 1, 1});
    explicit PhysicsBoxShape(Velder::Ref<Host::BoxShape> shape);

    Host::JVector Size() const;
};

class PhysicsSphereShape final : public EngineShapeForm<PhysicsSphereShape, Host::SphereShape> {
public:
    explicit PhysicsSphereShape(float radius = 0.5f);

    float Radius() const;
};

/// Length is the straight middle part.
class PhysicsCapsuleShape final : public EngineShapeForm<PhysicsCapsuleShape, Host::CapsuleShape> {
public:
    PhysicsCapsuleShape();
    PhysicsCapsuleShape(float length, float radius);

    float Length() const;
    float Radius() const;
};

class PhysicsCylinderShape final : public EngineShapeForm<PhysicsCylinderShape, Host::CylinderShape> {
public:
    PhysicsCylinderShape();
    PhysicsCylinderShape(float height, float radius);

    float Height() const;
    float Radius() const;
};

extern template class EngineShapeForm<PhysicsBoxShape, Host::BoxShape>;
extern template class EngineShapeForm<PhysicsSphereShape, Host::SphereShape>;
extern template class EngineShapeForm<PhysicsCapsuleShape, Host::CapsuleShape>;
extern template class EngineShapeForm<PhysicsCylinderShape, Host::CylinderShape>;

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

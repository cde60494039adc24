#include "framework/simulation/physics/dynamics/physics_shapes.h"

#include "engine/core/exception.h"
#include "framework/core/utils/cryptography_utils.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/simulation/physics/physics_value_coders.h"
#include "framework/simulation/physics/ray.h"
#include "host/physics/collision_shapes.h"

#include <fmt/format.h>

namespace Tessaro::Physics {

using Host::JVector;
using Host::TriangleVertexIndices;
using Utils::CryptographyUtils::HashCombine;
using Velder::Make;
using Velder::Ref;

namespace {

std::string Text(const JVector& v) {
    return fmt::format("({}, {}, {})", v.X, v.Y, v.Z);
}

template <class S>
const S* Same(const IPhysicsShape* other) {
    return dynamic_cast<const S*>(other);
}

} // namespace

PhysicsBoxShape::PhysicsBoxShape(const JVector& size) : _shape(Make<Host::BoxShape>(size)) {}

PhysicsBoxShape::PhysicsBoxShape(Ref<Host::BoxShape> shape) : _shape(std::move(shape)) {}

JVector PhysicsBoxShape::Size() const {
    return _shape->Size();
}

Ref<Host::CollisionShape> PhysicsBoxShape::CollisionShape() const {
    return _shape;
}

void PhysicsBoxShape::Deserialize(IO::IReader& reader) {
    _shape->SetSize(JVectorParser::Instance.Parse(reader));
}

void PhysicsBoxShape::Serialize(IO::IWriter& writer) const {
    JVectorSerializer::Instance.Serialize(_shape->Size(), writer);
}

Ref<IPhysicsShape> PhysicsBoxShape::Clone() const {
    return Make<PhysicsBoxShape>(_shape->Size());
}

void PhysicsBoxShape::Copy(const IO::ICopyable& other) {
    if (const auto* box = dynamic_cast<const PhysicsBoxShape*>(&other)) {
        _shape->SetSize(box->Size());
    }
}

bool PhysicsBoxShape::Equals(const IPhysicsShape* other) const {
    const auto* box = Same<PhysicsBoxShape>(other);
    return box != nullptr && box->Size() == Size();
}

int PhysicsBoxShape::GetHashCode() const {
    return VectorHash(Size());
}

std::string PhysicsBoxShape::ToString() const {
    return "[PhysicsBoxShape:" + Text(Size()) + "]";
}

PhysicsSphereShape::PhysicsSphereShape(float radius) : _shape(Make<Host::SphereShape>(radius)) {}

float PhysicsSphereShape::Radius() const {
    return _shape->Radius();
}

Ref<Host::CollisionShape> PhysicsSphereShape::CollisionShape() const {
    return _shape;
}

void PhysicsSphereShape::Deserialize(IO::IReader& reader) {
    _shape->SetRadius(reader.ReadSingle());
}

void PhysicsSphereShape::Serialize(IO::IWriter& writer) const {
    writer.Write(Radius());
}

Ref<IPhysicsShape> PhysicsSphereShape::Clone() const {
    return Make<PhysicsSphereShape>(Radius());
}

void PhysicsSphereShape::Copy(const IO::ICopyable& other) {
    if (const auto* sphere = dynamic_cast<const PhysicsSphereShape*>(&other)) {
        _shape->SetRadius(sphere->Radius());
    }
}

bool PhysicsSphereShape::Equals(const IPhysicsShape* other) const {
    const auto* sphere = Same<PhysicsSphereShape>(other);
    return sphere != nullptr && sphere->Radius() == Radius();
}

int PhysicsSphereShape::GetHashCode() const {
    return FloatHash(Radius());
}

std::string PhysicsSphereShape::ToString() const {
    return fmt::format("[PhysicsSphereShape:{}]", Radius());
}

PhysicsCapsuleShape::PhysicsCapsuleShape() : PhysicsCapsuleShape(0, 0) {}

PhysicsCapsuleShape::PhysicsCapsuleShape(float length, float radius)
    : _shape(Make<Host::CapsuleShape>(length, radius)) {}

float PhysicsCapsuleShape::Length() const {
    return _shape->Length();
}

float PhysicsCapsuleShape::Radius() const {
    return _shape->Radius();
}

Ref<Host::CollisionShape> PhysicsCapsuleShape::CollisionShape() const {
    return _shape;
}

void PhysicsCapsuleShape::Deserialize(IO::IReader& reader) {
    const float length = reader.ReadSingle();
    _shape->SetLength(length);
    _shape->SetRadius(reader.ReadSingle());
}

void PhysicsCapsuleShape::Serialize(IO::IWriter& writer) const {
    writer.Write(Length());
    writer.Write(Radius());
}

Ref<IPhysicsShape> PhysicsCapsuleShape::Clone() const {
    return Make<PhysicsCapsuleShape>(Length(), Radius());
}

void PhysicsCapsuleShape::Copy(const IO::ICopyable& other) {
    if (const auto* capsule = dynamic_cast<const PhysicsCapsuleShape*>(&other)) {
        _shape->SetLength(capsule->Length());
        _shape->SetRadius(capsule->Radius());
    }
}

bool PhysicsCapsuleShape::Equals(const IPhysicsShape* other) const {
    const auto* capsule = Same<PhysicsCapsuleShape>(other);
    return capsule != nullptr && capsule->Length() == Length() && capsule->Radius() == Radius();
}

int PhysicsCapsuleShape::GetHashCode() const {
    return HashCombine(FloatHash(Length()), FloatHash(Radius()));
}

std::string PhysicsCapsuleShape::ToString() const {
    return fmt::format("[PhysicsCapsuleShape:{} {}]", Length(), Radius());
}

PhysicsCylinderShape::PhysicsCylinderShape() : PhysicsCylinderShape(2, 0.5f) {}

PhysicsCylinderShape::PhysicsCylinderShape(float height, float radius)
    : _shape(Make<Host::CylinderShape>(height, radius)) {}

float PhysicsCylinderShape::Height() const {
    return _shape->Height();
}

float PhysicsCylinderShape::Radius() const {
    return _shape->Radius();
}

Ref<Host::CollisionShape> PhysicsCylinderShape::CollisionShape() const {
    return _shape;
}

void PhysicsCylinderShape::Deserialize(IO::IReader& reader) {
    const float height = reader.ReadSingle();
    _shape->SetHeight(height);
    _shape->SetRadius(reader.ReadSingle());
}

void PhysicsCylinderShape::Serialize(IO::IWriter& writer) const {
    writer.Write(Height());
    writer.Write(Radius());
}

Ref<IPhysicsShape> PhysicsCylinderShape::Clone() const {
    return Make<PhysicsCylinderShape>(Height(), Radius());
}

void PhysicsCylinderShape::Copy(const IO::ICopyable& other) {
    if (const auto* cylinder = dynamic_cast<const PhysicsCylinderShape*>(&other)) {
        _shape->SetHeight(cylinder->Height());
        _shape->SetRadius(cylinder->Radius());
    }
}

bool PhysicsCylinderShape::Equals(const IPhysicsShape* other) const {
    const auto* cylinder = Same<PhysicsCylinderShape>(other);
    return cylinder != nullptr && cylinder->Height() == Height() && cylinder->Radius() == Radius();
}

int PhysicsCylinderShape::GetHashCode() const {
    return HashCombine(FloatHash(Height()), FloatHash(Radius()));
}

std::string PhysicsCylinderShape::ToString() const {
    return fmt::format("[PhysicsCylinderShape:{} {}]", Height(), Radius());
}

PhysicsMeshShape::PhysicsMeshShape() {
    Build();
}

PhysicsMeshShape::PhysicsMeshShape(std::vector<JVector> vertices, std::vector<TriangleVertexIndices> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    Build();
}

void PhysicsMeshShape::Build() {
    _shape = Make<Host::TriangleMeshShape>(_vertices, _indices);
}

Ref<Host::CollisionShape> PhysicsMeshShape::CollisionShape() const {
    return _shape;
}

void PhysicsMeshShape::Deserialize(IO::IReader& reader) {
    // Read whole before anything changes: a mesh from a peer may be cut short or name vertices it lacks.
    auto vertices =
        IO::IReaderExtensions::ReadList(reader, [](IO::IReader& r) { return JVectorParser::Instance.Parse(r); });
    auto indices = IO::IReaderExtensions::ReadList(
        reader, [](IO::IReader& r) { return TriangleVertexIndicesParser::Instance.Parse(r); });
    const auto count = static_cast<int>(vertices.size());
    for (const TriangleVertexIndices& triangle : indices) {
        for (const int index : {triangle.I0, triangle.I1, triangle.I2}) {
            if (index < 0 || index >= count) {
                throw Velder::FormatException(
                    fmt::format("A mesh shape's triangle names vertex {} of {}", index, count));
            }
        }
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    Build();
}

void PhysicsMeshShape::Serialize(IO::IWriter& writer) const {
    writer.Write(static_cast<std::int32_t>(_vertices.size()));
    for (const JVector& vertex : _vertices) {
        JVectorSerializer::Instance.Serialize(vertex, writer);
    }
    writer.Write(static_cast<std::int32_t>(_indices.size()));
    for (const TriangleVertexIndices& triangle : _indices) {
        TriangleVertexIndicesSerializer::Instance.Serialize(triangle, writer);
    }
}

Ref<IPhysicsShape> PhysicsMeshShape::Clone() const {
    return Make<PhysicsMeshShape>(_vertices, _indices);
}

void PhysicsMeshShape::Copy(const IO::ICopyable& other) {
    if (const auto* mesh = dynamic_cast<const PhysicsMeshShape*>(&other)) {
        _vertices = mesh->_vertices;
        _indices = mesh->_indices;
        Build();
    }
}

bool PhysicsMeshShape::Equals(const IPhysicsShape* other) const {
    const auto* mesh = Same<PhysicsMeshShape>(other);
    return mesh != nullptr && mesh->_indices == _indices && mesh->_vertices == _vertices;
}

int PhysicsMeshShape::GetHashCode() const {
    int hash = 0;
    for (const TriangleVertexIndices& triangle : _indices) {
        hash = HashCombine(HashCombine(HashCombine(hash, triangle.I0), triangle.I1), triangle.I2);
    }
    for (const JVector& vertex : _vertices) {
        hash = HashCombine(hash, VectorHash(vertex));
    }
    return hash;
}

std::string PhysicsMeshShape::ToString() const {
    return fmt::format("[PhysicsMeshShape:{} {}]", _vertices.size(), _indices.size());
}

PhysicsShapeSerializer& PhysicsShapeSerializer::Instance() {
    static PhysicsShapeSerializer instance;
    return instance;
}

PhysicsShapeSerializer::PhysicsShapeSerializer() {
    Register<PhysicsBoxShape>(PhysicsShapeType::Box);
    Register<PhysicsSphereShape>(PhysicsShapeType::Sphere);
    Register<PhysicsCapsuleShape>(PhysicsShapeType::Capsule);
    Register<PhysicsCylinderShape>(PhysicsShapeType::Cylinder);
    Register<PhysicsMeshShape>(PhysicsShapeType::Mesh);
}

PhysicsShapeParser& PhysicsShapeParser::Instance() {
    static PhysicsShapeParser instance;
    return instance;
}

PhysicsShapeParser::PhysicsShapeParser() {
    Register<PhysicsBoxShape>(PhysicsShapeType::Box);
    Register<PhysicsSphereShape>(PhysicsShapeType::Sphere);
    Register<PhysicsCapsuleShape>(PhysicsShapeType::Capsule);
    Register<PhysicsCylinderShape>(PhysicsShapeType::Cylinder);
    Register<PhysicsMeshShape>(PhysicsShapeType::Mesh);
}

} // namespace Tessaro::Physics

/*
 * Implements the physics shapes and their reading, writing, copying and comparing. Box, sphere,
 * capsule and cylinder share `EngineShapeForm`, which walks a table of getters and setters and
 * keeps the values in the engine shape alone. The mesh keeps its own vertex and triangle lists and
 * builds a new engine shape whenever they change. The serializer and parser at the end are filled
 * by one function, so both use the same type codes.
 */
#include "framework/simulation/physics/dynamics/physics_shapes.h"

#include "engine/core/exception.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/simulation/physics/physics_value_coders.h"
#include "framework/simulation/physics/ray.h"
#include "host/physics/collision_shapes.h"

#include <fmt/format.h>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Tessaro::Physics {

using Host::JVector;
using Host::TriangleVertexIndices;
using Utils::CryptographyUtils::HashCombine;
using Velder::Make;
using Velder::Ref;

namespace {

/// The parameters of a shape kind in wire order, each as the getter and setter of its engine shape.
template <class Self>
struct ShapeParameters;

// Each kind handled by `EngineShapeForm` needs such a table. The primary template has no body, so
// a kind without one does not compile.
template <>
struct ShapeParameters<PhysicsBoxShape> {
    static constexpr const char* name = "PhysicsBoxShape";
    static constexpr auto list = std::make_tuple(std::pair{&Host::BoxShape::Size, &Host::BoxShape::SetSize});
};

template <>
struct ShapeParameters<PhysicsSphereShape> {
    static constexpr const char* name = "PhysicsSphereShape";
    static constexpr auto list = std::make_tuple(std::pair{&Host::SphereShape::Radius, &Host::SphereShape::SetRadius});
};

// Length comes before radius, and this order is the wire format. Both are floats, so swapping them
// on one side would raise no error but exchange the two values.
template <>
struct ShapeParameters<PhysicsCapsuleShape> {
    static constexpr const char* name = "PhysicsCapsuleShape";
    static constexpr auto list =
        std::make_tuple(std::pair{&Host::CapsuleShape::Length, &Host::CapsuleShape::SetLength},
                        std::pair{&Host::CapsuleShape::Radius, &Host::CapsuleShape::SetRadius});
};

template <>
struct ShapeParameters<PhysicsCylinderShape> {
    static constexpr const char* name = "PhysicsCylinderShape";
    static constexpr auto list =
        std::make_tuple(std::pair{&Host::CylinderShape::Height, &Host::CylinderShape::SetHeight},
                        std::pair{&Host::CylinderShape::Radius, &Host::CylinderShape::SetRadius});
};

/// Calls `visit(getter, setter)` for each parameter, in order.
template <class Self, class Visit>
void ForEachParameter(Visit&& visit) {
    // The fold over the comma operator runs strictly from left to right, which is what keeps the
    // wire order: a capsule visits its length, then its radius.
    std::apply([&](const auto&... parameter) { (visit(parameter.first, parameter.second), ...); },
               ShapeParameters<Self>::list);
}

// The overloads of `Write`, `Hash` and `Text` are chosen by the type the getter returns. A
// parameter of a new type needs one of each, and a branch in `Read`.
void Write(IO::IWriter& writer, float value) {
    writer.Write(value);
}

void Write(IO::IWriter& writer, const JVector& value) {
    JVectorSerializer::Instance.Serialize(value, writer);
}

template <class Value>
Value Read(IO::IReader& reader) {
    // The choice must be made at compile time, since the two branches return different types.
    // Whatever is not a vector is read as a float.
    if constexpr (std::is_same_v<Value, JVector>) {
        return JVectorParser::Instance.Parse(reader);
    } else {
        return reader.ReadSingle();
    }
}

int Hash(float value) {
    return FloatHash(value);
}

int Hash(const JVector& value) {
    return VectorHash(value);
}

std::string Text(float value) {
    return fmt::format("{}", value);
}

std::string Text(const JVector& v) {
    return fmt::format("({}, {}, {})", v.X, v.Y, v.Z);
}

/// The value a getter gives, without reference or const.
template <class Getter, class Engine>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<Getter, const Engine&>>;

/// Both registries know the five kinds under the same codes.
template <class Registry>
void RegisterShapes(Registry& registry) {
    // These codes must stay in step between the programs that write and read shapes. A new kind is
    // added here once and reaches both registries.
    registry.template Register<PhysicsBoxShape>(PhysicsShapeType::Box);
    registry.template Register<PhysicsSphereShape>(PhysicsShapeType::Sphere);
    registry.template Register<PhysicsCapsuleShape>(PhysicsShapeType::Capsule);
    registry.template Register<PhysicsCylinderShape>(PhysicsShapeType::Cylinder);
    registry.template Register<PhysicsMeshShape>(PhysicsShapeType::Mesh);
}

} // namespace

template <class Self, class Engine>
Ref<Host::CollisionShape> EngineShapeForm<Self, Engine>::CollisionShape() const {
    // Hands out the shape itself, not a copy, so a later `Copy` or `Deserialize` also changes it
    // for whoever holds it.
    return _shape;
}

template <class Self, class Engine>
void EngineShapeForm<Self, Engine>::Deserialize(IO::IReader& reader) {
    // Each value goes into the engine shape as soon as it is read.
    Engine& shape = *_shape;
    // The getter is not called; its return type tells `Read` what to take from the reader, and the
    // setter stores it.
    ForEachParameter<Self>([&](auto get, auto set) { (shape.*set)(Read<ValueOf<decltype(get), Engine>>(reader)); });
}

template <class Self, class Engine>
void EngineShapeForm<Self, Engine>::Serialize(IO::IWriter& writer) const {
    const Engine& shape = *_shape;
    ForEachParameter<Self>([&](auto get, auto) { Write(writer, (shape.*get)()); });
}

template <class Self, class Engine>
Ref<IPhysicsShape> EngineShapeForm<Self, Engine>::Clone() const {
    // `Self` needs a default constructor that makes an engine shape, because `Copy` writes into an
    // existing one.
    const Ref<Self> clone = Make<Self>();
    clone->Copy(*this);
    return clone;
}

template <class Self, class Engine>
void EngineShapeForm<Self, Engine>::Copy(const IO::ICopyable& other) {
    // A shape of another kind is ignored without an error, and this one keeps its values.
    const auto* same = dynamic_cast<const Self*>(&other);
    if (same == nullptr) {
        return;
    }
    Engine& shape = *_shape;
    const Engine& source = *static_cast<const EngineShapeForm&>(*same)._shape;
    ForEachParameter<Self>([&](auto get, auto set) { (shape.*set)((source.*get)()); });
}

template <class Self, class Engine>
bool EngineShapeForm<Self, Engine>::Equals(const IPhysicsShape* other) const {
    // The cast gives null for a null pointer as well as for another kind, so both compare as
    // unequal.
    const auto* same = dynamic_cast<const Self*>(other);
    if (same == nullptr) {
        return false;
    }
    const Engine& shape = *_shape;
    const Engine& theirs = *static_cast<const EngineShapeForm&>(*same)._shape;
    bool equal = true;
    // Once one parameter differs, the rest are no longer compared. Floats must match exactly, with
    // no tolerance.
    ForEachParameter<Self>([&](auto get, auto) { equal = equal && (shape.*get)() == (theirs.*get)(); });
    return equal;
}

template <class Self, class Engine>
int EngineShapeForm<Self, Engine>::GetHashCode() const {
    const Engine& shape = *_shape;
    // Starting empty lets the first hash stand as it is instead of being combined with a zero, so
    // a sphere's hash is simply that of its radius. The kind is not mixed in: a capsule and a
    // cylinder with the same two numbers share a hash, and `Equals` tells them apart.
    std::optional<int> hash;
    ForEachParameter<Self>([&](auto get, auto) {
        const int next = Hash((shape.*get)());
        hash = hash ? HashCombine(*hash, next) : next;
    });
    return hash.value_or(0);
}

template <class Self, class Engine>
std::string EngineShapeForm<Self, Engine>::ToString() const {
    const Engine& shape = *_shape;
    std::string values;
    // A space goes before each value but the first: length 1.5 and radius 0.5 give
    // "[PhysicsCapsuleShape:1.5 0.5]".
    ForEachParameter<Self>([&](auto get, auto) { values += (values.empty() ? "" : " ") + Text((shape.*get)()); });
    return fmt::format("[{}:{}]", ShapeParameters<Self>::name, values);
}

// The template's members are defined in this source file, so other files can link to them only
// through these instantiations. They must follow the definitions, and a new kind needs a line of
// its own.
template class EngineShapeForm<PhysicsBoxShape, Host::BoxShape>;
template class EngineShapeForm<PhysicsSphereShape, Host::SphereShape>;
template class EngineShapeForm<PhysicsCapsuleShape, Host::CapsuleShape>;
template class EngineShapeForm<PhysicsCylinderShape, Host::CylinderShape>;

PhysicsBoxShape::PhysicsBoxShape(const JVector& size) : EngineShapeForm(Make<Host::BoxShape>(size)) {}

// Wraps the given engine shape without copying it, so it is shared with whoever else holds it.
PhysicsBoxShape::PhysicsBoxShape(Ref<Host::BoxShape> shape) : EngineShapeForm(std::move(shape)) {}

JVector PhysicsBoxShape::Size() const {
    return _shape->Size();
}

PhysicsSphereShape::PhysicsSphereShape(float radius) : EngineShapeForm(Make<Host::SphereShape>(radius)) {}

float PhysicsSphereShape::Radius() const {
    return _shape->Radius();
}

// The zeros are placeholders for `Clone` or `Deserialize` to overwrite.
PhysicsCapsuleShape::PhysicsCapsuleShape() : PhysicsCapsuleShape(0, 0) {}

PhysicsCapsuleShape::PhysicsCapsuleShape(float length, float radius)
    : EngineShapeForm(Make<Host::CapsuleShape>(length, radius)) {}

float PhysicsCapsuleShape::Length() const {
    return _shape->Length();
}

float PhysicsCapsuleShape::Radius() const {
    return _shape->Radius();
}

PhysicsCylinderShape::PhysicsCylinderShape() : PhysicsCylinderShape(2, 0.5f) {}

PhysicsCylinderShape::PhysicsCylinderShape(float height, float radius)
    : EngineShapeForm(Make<Host::CylinderShape>(height, radius)) {}

float PhysicsCylinderShape::Height() const {
    return _shape->Height();
}

float PhysicsCylinderShape::Radius() const {
    return _shape->Radius();
}

// Even an empty mesh gets an engine shape, so `CollisionShape` does not return null.
PhysicsMeshShape::PhysicsMeshShape() {
    Build();
}

PhysicsMeshShape::PhysicsMeshShape(std::vector<JVector> vertices, std::vector<TriangleVertexIndices> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    Build();
}

// Must follow every change to either list, as the engine shape is built from both. It makes a new
// object, so a rigid body already in the world keeps the old mesh until it is added again, unlike
// the other kinds, whose engine shape is changed in place.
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
    // With 3 vertices the valid indices are 0 to 2; an index of 3 raises "names vertex 3 of 3".
    if (const std::optional<int> stray = Host::TriangleMeshShape::StrayIndex(vertices.size(), indices)) {
        throw Velder::FormatException(
            fmt::format("A mesh shape's triangle names vertex {} of {}", *stray, vertices.size()));
    }
    // Nothing before this point touches the members, so a failed read leaves the old mesh in use.
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    Build();
}

// Each list is written as a 32-bit count and then its items, vertices first, in the order
// `Deserialize` reads them. One triangle gives 3, three vertices, 1 and one index triple.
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
    // The constructor takes copies of both lists and builds a separate engine shape, so neither
    // mesh affects the other.
    return Make<PhysicsMeshShape>(_vertices, _indices);
}

void PhysicsMeshShape::Copy(const IO::ICopyable& other) {
    if (const auto* mesh = dynamic_cast<const PhysicsMeshShape*>(&other)) {
        _vertices = mesh->_vertices;
        _indices = mesh->_indices;
        Build();
    }
}

// Order counts: the same surface with its vertices or triangles listed differently is not equal.
bool PhysicsMeshShape::Equals(const IPhysicsShape* other) const {
    const auto* mesh = dynamic_cast<const PhysicsMeshShape*>(other);
    return mesh != nullptr && mesh->_indices == _indices && mesh->_vertices == _vertices;
}

// Uses the same lists as `Equals`, so equal meshes get equal hashes; an empty mesh gives 0. It is
// worked out afresh on each call and takes time in proportion to the size of the mesh.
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
    // Gives the counts rather than the contents, which could be long: a single triangle reads
    // "[PhysicsMeshShape:3 1]".
    return fmt::format("[PhysicsMeshShape:{} {}]", _vertices.size(), _indices.size());
}

// The local static is built on the first call, with its registrations done by the constructor, so
// no caller sees a registry that is still empty. The language makes this first call thread-safe.
PhysicsShapeSerializer& PhysicsShapeSerializer::Instance() {
    static PhysicsShapeSerializer instance;
    return instance;
}

PhysicsShapeSerializer::PhysicsShapeSerializer() {
    RegisterShapes(*this);
}

PhysicsShapeParser& PhysicsShapeParser::Instance() {
    static PhysicsShapeParser instance;
    return instance;
}

// Registers the same kinds as the serializer, so each code written there leads back to the same
// class here.
PhysicsShapeParser::PhysicsShapeParser() {
    RegisterShapes(*this);
}

} // namespace Tessaro::Physics

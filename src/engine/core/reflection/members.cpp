/*
 * Moves values between data nodes, objects and calls through the described members of a type.
 * Reading looks up each map member by its key and lets that `Field` parse it; copying walks the
 * type's whole field list. Objects are first cast to the class that owns the field, while plain
 * records are passed on at the address given.
 */
#include "engine/core/reflection/members.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"

namespace Velder {

namespace {

const Field& FieldNamedBy(const Type& type, const DataNode& member) {
    const Field* field = type.FindField(member.key);
    if (!field) {
        std::string known;
        for (const Field* other : type.Fields()) {
            known += " " + other->name;
        }
        member.Fail(type.Name() + " has no such field; it has" + (known.empty() ? " none" : known));
    }
    return *field;
}

} // namespace

MethodArgument::MethodArgument(int value) : MethodArgument(ToText(value)) {}

MethodArgument::MethodArgument(float value) : MethodArgument(ToText(static_cast<double>(value))) {}

void Method::Invoke(Object& object, const MethodArgument& argument) const {
    if (hasParameter && !argument.present) {
        throw ArgumentException(owner->Name() + "." + name + " needs an argument");
    }
    // Holds a reference for the length of the call, in case the method drops the last other one.
    const Ref<Object> keptAlive = &object;
    Call(owner->Cast(&object), argument);
}

// The description owns its members, which is why it cannot be copied.
TypeDescription::~TypeDescription() {
    for (const Field* field : fields) {
        delete field;
    }
    for (const Method* method : methods) {
        delete method;
    }
}

void TypeDescription::Add(Field* field, const Type& owner, const char* name, const std::type_info& valueType) {
    field->name = name;
    field->owner = &owner;
    field->valueType = &valueType;
    fields.push_back(field);
}

void TypeDescription::Add(Method* method, const Type& owner, const char* name, bool hasParameter) {
    method->name = name;
    method->owner = &owner;
    method->hasParameter = hasParameter;
    methods.push_back(method);
}

void ReadFields(Object& object, const DataNode& node, LoadContext& context) {
    for (const DataNode& member : node.Members()) {
        ReadField(object, member, context);
    }
}

void ReadField(Object& object, const DataNode& member, LoadContext& context) {
    const Field& field = FieldNamedBy(object.GetType(), member);
    try {
        field.Read(field.Owner().Cast(&object), member, context);
    } catch (const DataException&) {
        throw;
    } catch (const Exception& refusal) {
        member.Fail(refusal.what());
    }
}

void CopyFields(Object& to, const Object& from, CloneContext& context) {
    const Type* owner = nullptr;
    std::ptrdiff_t offset = 0;
    for (const Field* field : to.GetType().Fields()) {
        // Fields of one owner mostly stand together, so the cast is repeated just when the owner
        // changes.
        if (field->owner != owner) {
            owner = field->owner;
            offset = static_cast<char*>(owner->Cast(&to)) - reinterpret_cast<char*>(&to);
        }
        // The offset measured in `to` is applied to `from` as well, which holds because both are
        // of one class.
        field->Copy(reinterpret_cast<char*>(&to) + offset, reinterpret_cast<const char*>(&from) + offset, context);
    }
}

namespace Detail {

void ReadRecord(const Type& type, void* record, const DataNode& node, LoadContext& context) {
    for (const DataNode& member : node.Members()) {
        // Nothing here adds a place to a plain exception; a surrounding `ReadField` gives it that
        // of its own member.
        FieldNamedBy(type, member).Read(record, member, context);
    }
}

void RemapRecord(const Type& type, void* to, const void* from, CloneContext& context) {
    for (const Field* field : type.Fields()) {
        field->Copy(to, from, context);
    }
}

// Wraps the argument as a scalar node, so that a parameter can be read as a field is. The line
// stays 0, and an error begins "the argument of a call by name:0:".
ArgumentReader::ArgumentReader(const MethodArgument& argument)
    : node{.kind = DataNode::Kind::Scalar, .text = argument.text, .file = "the argument of a call by name"},
      object(argument.object) {}

// A call has one argument, so its object is the answer whatever the node says.
Ref<Object> ArgumentReader::ReadObject(const DataNode&, const Type&) {
    return object;
}

} // namespace Detail
} // namespace Velder

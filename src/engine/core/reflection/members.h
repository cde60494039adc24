#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/reflection/data_node.h"
#include "engine/core/reflection/type.h"

#include <any>

namespace Velder {

/// A described field or property. `instance` is the object's address as `Owner()`, which `Type::Cast` gives.
class Field {
public:
    virtual ~Field() = default;

    const Type& Owner() const { return *owner; }

    virtual void Read(void* instance, const DataNode& node, LoadContext& context) const = 0;
    virtual void Copy(void* to, const void* from, CloneContext& context) const = 0;
    /// How many numbers make up the value, for clips and tweens: 1 to 4, or 0 when it cannot be blended.
    virtual int NumberCount() const = 0;
    virtual Vector4 GetNumbers(const void* instance) const = 0;
    virtual void SetNumbers(void* instance, Vector4 numbers) const = 0;
    /// The value's own address; null for a property.
    virtual void* Address(void* instance) const { return nullptr; }
    /// Lets `edit` change the value, a `valueType`, in place. A property is read before and written afterwards.
    virtual void Edit(void* instance, void (*edit)(void* value, void* context), void* context) const {
        edit(Address(instance), context);
    }

    std::string name;
    const Type* owner = nullptr;
    const std::type_info* valueType = nullptr;
    std::vector<std::any> marks;
};

/// What a method that is called by name receives. It converts to whichever parameter the method has.
struct MethodArgument {
    MethodArgument() = default;
    MethodArgument(std::string text) : text(static_cast<std::string&&>(text)), present(true) {}
    MethodArgument(const char* text) : MethodArgument(std::string(text)) {}
    MethodArgument(bool value) : MethodArgument(value ? "true" : "false") {}
    MethodArgument(int value);
    MethodArgument(float value);
    template <class T, bool Owning>
    MethodArgument(const Handle<T, Owning>& handle) : object(handle.AsObject()), present(true) {}

    std::string text;
    Ref<Object> object;
    bool present = false;
};

/// A described method of no or one parameter.
class Method {
public:
    virtual ~Method() = default;

    /// Throws `ArgumentException` when the argument does not fit. A method without a parameter ignores it.
    void Invoke(Object& object, const MethodArgument& argument = {}) const;

    std::string name;
    const Type* owner = nullptr;
    bool hasParameter = false;

private:
    virtual void Call(void* instance, const MethodArgument& argument) const = 0;
};

/// What `Describe` and registration say of a type.
struct TypeDescription {
    TypeDescription() = default;
    TypeDescription(const TypeDescription&) = delete;
    ~TypeDescription();

    /// Takes the member over.
    void Add(Field* field, const Type& owner, const char* name, const std::type_info& valueType);
    void Add(Method* method, const Type& owner, const char* name, bool hasParameter);

    /// Runs once, when the members are first asked for.
    void (*describe)() = nullptr;
    Ref<Object> (*create)() = nullptr;
    std::vector<Field*> fields;
    std::vector<Method*> methods;
    std::vector<std::pair<const std::type_info*, const void*>> marks;
    std::vector<const Field*> allFields;
    bool resolved = false;
};

/// Sets the fields that the members of `node` name, and fails on a member that names none.
void ReadFields(Object& object, const DataNode& node, LoadContext& context);
void ReadField(Object& object, const DataNode& member, LoadContext& context);
/// Copies every described field between two objects of one class.
void CopyFields(Object& to, const Object& from, CloneContext& context);

namespace Detail {

bool Register(const std::type_info& info, void (*describe)(), Ref<Object> (*create)());
void ReadRecord(const Type& type, void* record, const DataNode& node, LoadContext& context);
void RemapRecord(const Type& type, void* to, const void* from, CloneContext& context);

} // namespace Detail
} // namespace Velder

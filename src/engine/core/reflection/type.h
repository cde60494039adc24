#pragma once

#include "engine/core/object.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Velder {

class Field;
class Method;
struct TypeDescription;

/// A class or interface at run time; there is one for each, so they compare by address. Its name and its bases come
/// from the compiler. Finding it by name, creating it, and its fields and methods need `VELDER_REGISTER`.
class Type {
public:
    static const Type& Of(const std::type_info& info);
    /// A registered type by its qualified name (with "." or "::"), or by a short name that only one type has.
    /// Among several of one short name the global one wins, then the engine's.
    static const Type* Find(std::string_view name);

    explicit Type(const std::type_info& info);
    Type(const Type&) = delete;
    ~Type();
    bool operator==(const Type& other) const { return this == &other; }

    const std::string& Name() const { return _name; }
    /// With dots, as in "Tessaro.Login.User".
    const std::string& FullName() const { return _fullName; }
    const std::type_info& Info() const { return _info; }
    /// The direct bases and interfaces.
    const std::vector<const Type*>& Bases() const { return _bases; }

    /// Whether this is `other`, derives from it or implements it.
    bool IsA(const Type& other) const { return AncestorIndex(other) >= 0; }
    bool IsInstance(const Object* object) const { return Cast(object) != nullptr; }
    /// The object's address as this type; null when it is none. It answers as `dynamic_cast` does.
    void* Cast(const Object* object) const;

    bool CanCreate() const;
    /// Throws `InvalidOperationException` for an abstract or unregistered type.
    Ref<Object> Create() const;
    /// The registered types that can be created and are this one or derive from it, by qualified name.
    std::vector<const Type*> ConcreteSubclasses() const;

    /// These include the members of the bases, which come first.
    const std::vector<const Field*>& Fields() const;
    const Field* FindField(std::string_view name) const;
    const Method* FindMethod(std::string_view name) const;
    /// The value of class `Mark` that `Describe` attached to this type or to a base.
    template <class Mark>
    const Mark* FindMark() const {
        return static_cast<const Mark*>(FindMark(typeid(Mark)));
    }

    /// For `TypeBuilder`.
    TypeDescription& Description() const { return *_description; }

private:
    const void* FindMark(const std::type_info& mark) const;
    /// Where `other` stands in `_ancestors`; -1 when it is none of them.
    int AncestorIndex(const Type& other) const {
        if ((_ancestorBits & other._bit) == 0) {
            return -1;
        }
        for (std::size_t i = 0; i < _ancestors.size(); ++i) {
            if (_ancestors[i] == &other) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    const std::type_info& _info;
    std::string _name;
    std::string _fullName;
    std::vector<const Type*> _bases;
    /// This type first, then every base and interface once.
    std::vector<const Type*> _ancestors;
    /// Each type has one of 64 bits, and this holds those of its ancestors: most questions about a type that is no
    /// ancestor end at it.
    std::uint64_t _bit;
    std::uint64_t _ancestorBits = 0;
    /// Without virtual bases, and with each base once, where an ancestor lies from the `Object` part is the same in
    /// every object of this type: `_offsets` keeps it, one to an ancestor, from the first cast that asks.
    bool _fixedLayout = true;
    std::size_t _baseParts = 1;
    std::unique_ptr<std::atomic<std::ptrdiff_t>[]> _offsets;
    TypeDescription* _description;
};

template <class T>
const Type& TypeOf() {
    static const Type& type = Type::Of(typeid(T));
    return type;
}

/// `object` as a `T`, or null, as `dynamic_cast` would give it. The answer comes from the object's type, which keeps
/// it, where `dynamic_cast` walks the class tree and compares the names of the classes on its way.
template <class T>
T* Cast(const Object* object) {
    return static_cast<T*>(TypeOf<T>().Cast(object));
}

/// See `type_builder.h`, which only the file that describes a class needs.
template <class T>
class TypeBuilder;

} // namespace Velder

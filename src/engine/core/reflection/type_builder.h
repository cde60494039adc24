/*
 * Turns a class's Describe function into field and method objects that work on instances through
 * untyped pointers. Register passes on one function that fills the description through a
 * TypeBuilder and one that makes an object. The builder wraps member pointers in MemberField,
 * PropertyField or MemberMethod, and these leave the work on the member's static type to
 * ReadValue, RemapValue and the number helpers. An instance pointer must point at the described
 * class itself, since the casts and offsets start from there.
 */
#pragma once

#include "engine/core/reflection/values.h"

namespace Velder {

namespace Detail {

template <class V>
class MemberField final : public Field {
public:
    explicit MemberField(std::ptrdiff_t offset) : _offset(offset) {}

    void Read(void* instance, const DataNode& node, LoadContext& context) const override {
        ReadValue(In(instance), node, context);
    }
    void Copy(void* to, const void* from, CloneContext& context) const override {
        // RemapValue passes a record as both source and target when it is already copied. The
        // value is then in place, and its handles need remapping but no assignment.
        if (to != from) {
            In(to) = In(from);
        }
        RemapValue(In(to), context);
    }
    int NumberCount() const override { return Detail::NumberCount<V>; }
    Vector4 GetNumbers(const void* instance) const override { return ToNumbers(In(instance)); }
    void SetNumbers(void* instance, Vector4 numbers) const override { FromNumbers(In(instance), numbers); }
    void* Address(void* instance) const override { return &In(instance); }

private:
    V& In(const void* instance) const {
        return *reinterpret_cast<V*>(static_cast<char*>(const_cast<void*>(instance)) + _offset);
    }

    std::ptrdiff_t _offset;
};

// A value reached through two member functions. There is no address to write to, so changes go
// through a copy: get, alter, set.
template <class T, class Getter, class Setter>
class PropertyField final : public Field {
public:
    using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;

    PropertyField(Getter getter, Setter setter) : _getter(getter), _setter(setter) {}

    void Read(void* instance, const DataNode& node, LoadContext& context) const override {
        // Starts from the present value because some forms set only part of it: a list of two
        // numbers for a Vector3 leaves z as the getter gave it.
        Value value = Get(instance);
        ReadValue(value, node, context);
        Set(instance, value);
    }
    void Copy(void* to, const void* from, CloneContext& context) const override {
        Value value = Get(from);
        // Remapping comes before the setter, so the setter receives the remapped handles and not
        // those of the source.
        RemapValue(value, context);
        Set(to, value);
    }
    int NumberCount() const override { return Detail::NumberCount<Value>; }
    Vector4 GetNumbers(const void* instance) const override { return ToNumbers(Get(instance)); }
    void SetNumbers(void* instance, Vector4 numbers) const override {
        Value value = Get(instance);
        FromNumbers(value, numbers);
        Set(instance, value);
    }
    void Edit(void* instance, void (*edit)(void* value, void* context), void* context) const override {
        Value value = Get(instance);
        // The pointer given to the callback is to a local copy and dies with this call. Changes
        // reach the object through the setter.
        edit(&value, context);
        Set(instance, value);
    }

private:
    Value Get(const void* instance) const { return (static_cast<T*>(const_cast<void*>(instance))->*_getter)(); }
    void Set(void* instance, Value& value) const { (static_cast<T*>(instance)->*_setter)(std::move(value)); }

    Getter _getter;
    Setter _setter;
};

/// Reads the text of an argument as if a data file held it.
struct ArgumentReader final : LoadContext {
    explicit ArgumentReader(const MethodArgument& argument);
    Ref<Object> ReadObject(const DataNode& node, const Type& type) override;

    DataNode node;
    Ref<Object> object;
};

template <class T, class Pointer, class... Parameters>
class MemberMethod final : public Method {
public:
    explicit MemberMethod(Pointer method) : _method(method) {}

private:
    template <class V>
    static V Convert(const MethodArgument& argument) {
        // The reader is both the source of the node and the load context, so a handle parameter is
        // resolved by its own ReadObject.
        ArgumentReader reader(argument);
        V value{};
        ReadValue(value, reader.node, reader);
        return value;
    }

    // Without parameters the pack is empty and the argument is ignored. A converted argument is a
    // temporary that lives until the method returns, so a method taking a reference must not keep
    // it.
    void Call(void* instance, const MethodArgument& argument) const override {
        (static_cast<T*>(instance)->*_method)(Convert<std::remove_cvref_t<Parameters>>(argument)...);
    }

    Pointer _method;
};

template <class T>
bool Register();

} // namespace Detail

/// Tells the engine which members of a class data files may set and call. Those of registered bases are inherited.
///
///     void Lantern::Describe(TypeBuilder<Lantern>& type) {
///         type.Field("_halo", &Lantern::_halo);
///         type.Property("tint", &Lantern::Tint, &Lantern::SetTint);
///         type.Method("OnTapped", &Lantern::OnTapped);
///     }
///     VELDER_REGISTER(Lantern);
template <class T>
class TypeBuilder {
public:
    template <class V, class C>
    Velder::Field& Field(const char* name, V C::* member) {
        // Converting a member of base C to a member of T adds the position of the base within T.
        // With the base at byte 16 and the member 8 bytes into it, the result is 24. The bit cast
        // below relies on the ABI storing a data member pointer as a plain byte offset.
        const V T::* own = member;
        return Add(new Detail::MemberField<V>(__builtin_bit_cast(std::ptrdiff_t, own)), name, typeid(V));
    }

    /// The setter also runs on templates and on copies that have not woken yet.
    template <class Getter, class Setter>
    Velder::Field& Property(const char* name, Getter getter, Setter setter) {
        using Property = Detail::PropertyField<T, Getter, Setter>;
        return Add(new Property(getter, setter), name, typeid(typename Property::Value));
    }

    /// The method takes nothing, or one text, number, flag, enumeration or handle.
    template <class R, class C, class... Parameters>
    void Method(const char* name, R (C::*method)(Parameters...)) {
        AddMethod<Parameters...>(name, method);
    }
    template <class R, class C, class... Parameters>
    void Method(const char* name, R (C::*method)(Parameters...) const) {
        AddMethod<Parameters...>(name, method);
    }

    /// Inherits the members of a base that cannot register itself, such as a class template.
    template <class B>
    void Base() {
        Detail::Register<B>();
    }

    /// Attaches a value for `Type::FindMark`.
    template <class M>
    void Mark(M mark) {
        TypeOf<T>().Description().marks.emplace_back(&typeid(M), new M(std::move(mark)));
    }

private:
    Velder::Field& Add(Velder::Field* field, const char* name, const std::type_info& valueType) {
        TypeOf<T>().Description().Add(field, TypeOf<T>(), name, valueType);
        return *field;
    }

    template <class... Parameters, class Pointer>
    void AddMethod(const char* name, Pointer method) {
        static_assert(sizeof...(Parameters) <= 1, "a method called by name takes one argument at most");
        TypeOf<T>().Description().Add(new Detail::MemberMethod<T, Pointer, Parameters...>(method), TypeOf<T>(), name,
                                      sizeof...(Parameters) > 0);
    }
};

namespace Detail {

template <class T>
bool Register() {
    void (*describe)() = nullptr;
    Ref<Object> (*create)() = nullptr;
    if constexpr (Record<T>) {
        describe = [] {
            TypeBuilder<T> builder;
            T::Describe(builder);
        };
    }
    // Abstract classes, classes without a default constructor and records that are not objects
    // register with a null create function.
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
        create = []() -> Ref<Object> { return Make<T>(); };
    }
    return Register(typeid(T), describe, create);
}

template <class T>
const Type& RecordType() {
    // The local static registers the record when its type is first asked for, and once even if
    // several threads ask together.
    [[maybe_unused]] static const bool registered = Register<T>();
    return TypeOf<T>();
}

} // namespace Detail
} // namespace Velder

// The join takes two steps because ## does not expand its operands. The outer macro first turns
// __COUNTER__ into a number, so 3 gives registered3 and several registrations can stand in one
// file.
#define VELDER_JOIN_TOKENS(a, b) a##b
#define VELDER_UNIQUE_NAME(prefix, number) VELDER_JOIN_TOKENS(prefix, number)

/// Makes a class known by name. It stands once, in the class's source file. Records need none.
#define VELDER_REGISTER(...)                                                                                           \
    [[maybe_unused]] static const bool VELDER_UNIQUE_NAME(registered, __COUNTER__) =                                   \
        ::Velder::Detail::Register<__VA_ARGS__>()

#pragma once

#include "engine/core/reflection/type.h"

namespace Tessaro {

/// How generic code holds a `T`: objects and interfaces by handle, plain values by copy.
template <class T>
using Held = std::conditional_t<std::is_polymorphic_v<T>, Velder::Ref<T>, T>;

/// An object or a plain value of any type, or nothing. As a type argument it stands for "anything".
class Any {
public:
    Any() = default;
    Any(std::nullptr_t) {}
    template <class T, bool Owning>
    Any(const Velder::Handle<T, Owning>& handle) : _object(handle.AsObject()) {}
    template <class T>
        requires std::is_polymorphic_v<T>
    Any(T* object) : Any(Velder::Ref<T>(object)) {}
    template <class T>
        requires(!std::is_same_v<T, Any> && !std::is_polymorphic_v<T> && !std::is_pointer_v<T> &&
                 !std::is_base_of_v<Velder::Detail::HandleBase, T>)
    Any(T value) : _object(Velder::Make<Box<T>>(static_cast<T&&>(value))), _valueType(&Velder::TypeOf<T>()) {}

    explicit operator bool() const { return _object.AsObject() != nullptr; }

    /// The value's type or the object's most derived class. Throws for nothing.
    const Velder::Type& GetType() const;
    /// Objects are also their bases and interfaces; a value is only its own type; nothing is no type at all.
    bool IsA(const Velder::Type& type) const;
    template <class T>
    bool Is() const {
        return IsA(Velder::TypeOf<T>());
    }

    /// Throws `InvalidCastException` when there is something and it is not of this type.
    void Require(const Velder::Type& type) const;
    /// Nothing gives an empty handle or a default value; something of another type throws.
    template <class T>
    Held<T> To() const {
        Require(Velder::TypeOf<T>());
        if constexpr (std::is_same_v<T, Any>) {
            return *this;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return _object.As<T>();
        } else if constexpr (std::is_default_constructible_v<T>) {
            return *this ? static_cast<Box<T>&>(*_object).value : T();
        } else {
            return static_cast<Box<T>&>(*_object).value;
        }
    }
    /// Empty when this is no object of that class or interface.
    template <class T>
    Velder::Ref<T> As() const {
        return _object.As<T>();
    }

private:
    template <class T>
    struct Box final : Velder::Object {
        explicit Box(T&& value) : value(static_cast<T&&>(value)) {}
        T value;
    };

    Velder::Ref<Velder::Object> _object;
    /// Set for a plain value.
    const Velder::Type* _valueType = nullptr;
};

} // namespace Tessaro

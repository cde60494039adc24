#pragma once

#include "engine/core/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Velder {

class Object;
class Type;

namespace Detail {

/// What all handles to one object share. It outlives the object for as long as a handle remains.
struct Lifeline {
    Object* object = nullptr;
    std::uint32_t owners = 1;
    std::uint32_t handles = 1;
    /// Member routines that keep the object readable.
    std::uint16_t pins = 0;
    bool gone = false;
    bool freeing = false;
    /// Defined in place in a template, and so copied with it.
    bool embedded = false;
};

/// The part of a handle that does not depend on its type.
class HandleBase {
public:
    /// False for an empty handle, and once the object is destroyed or freed.
    explicit operator bool() const { return _line && !_line->gone; }
    friend bool operator==(const HandleBase& handle, std::nullptr_t) { return !handle; }
    friend bool operator==(const HandleBase& a, const HandleBase& b) { return a._line == b._line; }

    /// The same for all handles to one object, whatever their types.
    const void* Identity() const { return _line; }
    /// Null when the handle is empty or the object is freed.
    Object* AsObject() const { return _line ? _line->object : nullptr; }

protected:
    static Lifeline* LifelineOf(const Object* object);
    void Attach(void* target, Lifeline* line, bool owning) {
        _target = target;
        _line = line;
        if (line) {
            ++line->handles;
            line->owners += owning;
        }
    }
    void Detach(bool owning) {
        if (_line) {
            Release(owning);
        }
    }
    void Release(bool owning);
    void Swap(HandleBase& other) noexcept {
        std::swap(_target, other._target);
        std::swap(_line, other._line);
    }
    void* Target() const { return _line && _line->object ? _target : nullptr; }
    void* Follow() const {
        if (!_line || !_line->object) {
            ThrowUnreachable();
        }
        return _target;
    }
    [[noreturn]] void ThrowUnreachable() const;
    [[noreturn]] static void ThrowNotAnObject();

    void* _target = nullptr;
    Lifeline* _line = nullptr;
};

/// Gives up the share in an object that it was born with.
void ReleaseBirthShare(Object& object);

/// The object's address as the class or interface `target`, as `dynamic_cast` gives it; see `Type::Cast`.
void* CastObject(const Object* object, const std::type_info& target);

} // namespace Detail

/// The base of everything with identity. Interfaces do not derive from it; the classes that implement them do.
///
/// Objects are normally made with `Make`. One that is a local or a member can be handed out too: its handles never
/// free it, and they throw once it has gone.
class Object {
public:
    Object();
    /// A copy is another object, with handles of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// The most derived class.
    const Type& GetType() const;

    /// For the engine: the state shared with this object's handles.
    Detail::Lifeline& GetLifeline() const { return *_lifeline; }

private:
    Detail::Lifeline* _lifeline;
};

/// See `Ref` and `Weak`.
template <class T, bool Owning>
class Handle : public Detail::HandleBase {
public:
    using Element = T;

    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* target) {
        if (!target) {
            return;
        }
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, U>) {
            object = target;
        } else if (object = dynamic_cast<const Object*>(target); !object) {
            ThrowNotAnObject();
        }
        Attach(Erase(target), LifelineOf(object), Owning);
    }
    Handle(const Handle& other) : HandleBase() { Attach(other._target, other._line, Owning); }
    Handle(Handle&& other) noexcept { Swap(other); }
    Handle(const Handle<T, !Owning>& other) { Attach(other._target, other._line, Owning); }
    template <class U, bool OtherOwning>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Handle(const Handle<U, OtherOwning>& other) {
        Attach(Erase(other.Get()), other._line, Owning);
    }
    ~Handle() { Detach(Owning); }

    Handle& operator=(Handle other) noexcept {
        Swap(other);
        return *this;
    }

    /// Throws `NullReferenceException` when the handle is empty or the object is freed.
    T* operator->() const { return static_cast<T*>(Follow()); }
    T& operator*() const { return *static_cast<T*>(Follow()); }
    /// Null when the handle is empty or the object is freed.
    T* Get() const { return static_cast<T*>(Target()); }

    /// The object as a class, base or interface `U`; empty when it is none.
    template <class U>
    Handle<U, true> As() const {
        Handle<U, true> result;
        if (U* target = static_cast<U*>(Detail::CastObject(AsObject(), typeid(U)))) {
            result.Attach(result.Erase(target), _line, true);
        }
        return result;
    }
    template <class U>
    bool Is() const {
        return Detail::CastObject(AsObject(), typeid(U)) != nullptr;
    }

    template <class U>
    bool operator==(const U* other) const {
        return AsObject() == dynamic_cast<const Object*>(other);
    }

private:
    template <class, bool>
    friend class Handle;

    static void* Erase(T* target) { return const_cast<void*>(static_cast<const void*>(target)); }
};

/// An owning handle. Like `Weak` it can be declared, copied, tested and dropped where `T` is only forward-declared.
template <class T>
using Ref = Handle<T, true>;

/// A handle that does not keep its object alive.
template <class T>
using Weak = Handle<T, false>;

template <class T, class... Args>
Ref<T> Make(Args&&... args) {
    static_assert(std::is_base_of_v<Object, T>, "only objects are held by handles");
    T* object = new T(std::forward<Args>(args)...);
    Ref<T> result(object);
    Detail::ReleaseBirthShare(*object);
    return result;
}

} // namespace Velder

template <class T, bool Owning>
struct std::hash<Velder::Handle<T, Owning>> {
    std::size_t operator()(const Velder::Handle<T, Owning>& handle) const noexcept {
        return reinterpret_cast<std::size_t>(handle.Identity());
    }
};

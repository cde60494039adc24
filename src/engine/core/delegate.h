#pragma once

#include "engine/core/object.h"

namespace Velder {

namespace Detail {

/// What a delegate calls, shared between its copies.
class DelegateTarget : public Object {
public:
    bool IsCallable() const { return !owned || owner; }
    bool IsSameAs(const DelegateTarget& other) const;

    template <class O>
    void SetOwner(const O& newOwner) {
        owned = true;
        if constexpr (std::is_pointer_v<O>) {
            owner = const_cast<Object*>(dynamic_cast<const Object*>(newOwner));
            if (newOwner && !owner) {
                throw InvalidCastException("A delegate's owner must derive from Velder::Object");
            }
        } else {
            owner = newOwner.AsObject();
        }
    }
    void SetFunction(const void* bytes, std::size_t size);

    Weak<Object> owner;
    bool owned = false;

private:
    /// The bytes of the method or function pointer; all zero for a lambda, which equals only itself.
    std::uintptr_t _function[2] = {};
};

/// Testing the parameters lets `{this, &Class::Method}` choose among overloads for several delegate types.
template <class F, class Owner, class... Args>
concept MethodOf = std::is_member_function_pointer_v<F> &&
                   requires(const Owner& owner, F method) { ((*owner).*method)(std::declval<Args>()...); };

} // namespace Detail

template <class Signature>
class Delegate;

/// A callback that may outlive the call that hands it over. Once its owner is gone it counts as unset.
///
///     Delegate<void(int)> a{this, &Lantern::OnCoins};    // equal to any other built the same way
///     Delegate<void(int)> b{this, [this](int) { ... }};  // equal to its own copies
///     Delegate<void(int)> c{&FreeFunction};              // or a lambda that captures nothing
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// `owner` is a pointer or a handle; `function` is one of its methods or any callable.
    template <class Owner, class F>
        requires(Detail::MethodOf<F, Owner, Args...> || std::is_invocable_v<F&, Args...>)
    Delegate(const Owner& owner, F function) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            if constexpr (std::is_pointer_v<Owner>) {
                _target = Make<MethodTarget<Owner, F>>(owner, function);
            } else {
                _target = Make<MethodTarget<decltype(owner.Get()), F>>(owner.Get(), function);
            }
            _target->SetFunction(&function, sizeof function);
        } else {
            _target = Make<CallableTarget<F>>(static_cast<F&&>(function));
        }
        _target->SetOwner(owner);
    }

    template <class F>
        requires((std::is_pointer_v<F> || std::is_empty_v<F>) && std::is_invocable_v<F&, Args...>)
    Delegate(F function) : _target(Make<CallableTarget<F>>(function)) {
        if constexpr (std::is_pointer_v<F>) {
            _target->SetFunction(&function, sizeof function);
        }
    }

    /// For a callable that captures only values and handles, and so depends on nobody's lifetime.
    template <class F>
    static Delegate Unowned(F function) {
        Delegate result;
        result._target = Make<CallableTarget<F>>(static_cast<F&&>(function));
        return result;
    }

    explicit operator bool() const { return _target && _target->IsCallable(); }
    bool operator==(const Delegate& other) const {
        return _target == other._target || (_target && other._target && _target->IsSameAs(*other._target));
    }

    /// An unset delegate does nothing and gives a default value.
    R operator()(Args... args) const {
        if (*this) {
            // The call may reassign this delegate or drop the last handle to its owner.
            const Ref<Target> target = _target;
            const Ref<Object> owner = target->owner;
            return target->Call(static_cast<Args&&>(args)...);
        }
        if constexpr (std::is_void_v<R> || std::is_default_constructible_v<R>) {
            return R();
        } else {
            throw NullReferenceException("Called an unset delegate");
        }
    }

    Weak<Object> Owner() const { return _target ? _target->owner : nullptr; }

private:
    struct Target : Detail::DelegateTarget {
        virtual R Call(Args... args) = 0;
    };

    template <class Pointer, class Method>
    struct MethodTarget final : Target {
        MethodTarget(Pointer self, Method method) : self(self), method(method) {}
        R Call(Args... args) override { return static_cast<R>((self->*method)(static_cast<Args&&>(args)...)); }
        Pointer self;
        Method method;
    };

    template <class F>
    struct CallableTarget final : Target {
        explicit CallableTarget(F function) : function(static_cast<F&&>(function)) {}
        R Call(Args... args) override { return static_cast<R>(function(static_cast<Args&&>(args)...)); }
        F function;
    };

    Ref<Target> _target;
};

/// A delegate that returns nothing.
template <class... Args>
using Callback = Delegate<void(Args...)>;

} // namespace Velder

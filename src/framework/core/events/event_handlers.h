#pragma once

#include "engine/core/delegate.h"
#include "framework/core/types/any.h"

/// The shapes in which an event processor accepts handlers and validators. `S` is the state, `T` the event and `R` the
/// result of validation.
namespace Tessaro::Lifecycle {

template <class T>
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void Handle(const Held<T>& ev) = 0;
};

template <class S, class T = Any>
class IStateEventHandler {
public:
    virtual ~IStateEventHandler() = default;
    virtual void Handle(const Held<S>& state, const Held<T>& ev) = 0;
};

template <class T, class R>
class IResultEventHandler {
public:
    virtual ~IResultEventHandler() = default;
    virtual void Handle(const Held<T>& ev, const Held<R>& result) = 0;
};

template <class S, class T, class R>
class IStateResultEventHandler {
public:
    virtual ~IStateResultEventHandler() = default;
    virtual void Handle(const Held<S>& state, const Held<T>& ev, const Held<R>& result) = 0;
};

template <class T, class R>
class IValidatedEventHandler {
public:
    virtual ~IValidatedEventHandler() = default;
    virtual void Handle(const Held<T>& ev, bool success, const Held<R>& result) = 0;
};

template <class S, class T, class R>
class IStateValidatedEventHandler {
public:
    virtual ~IStateValidatedEventHandler() = default;
    virtual void Handle(const Held<S>& state, const Held<T>& ev, bool success, const Held<R>& result) = 0;
};

template <class T, class R = void>
class IEventValidator {
public:
    virtual ~IEventValidator() = default;
    virtual bool Validate(const Held<T>& ev, Held<R>& result) = 0;
};

template <class T>
class IEventValidator<T, void> {
public:
    virtual ~IEventValidator() = default;
    virtual bool Validate(const Held<T>& ev) = 0;
};

template <class S, class T, class R = void>
class IStateEventValidator {
public:
    virtual ~IStateEventValidator() = default;
    virtual bool Validate(const Held<S>& state, const Held<T>& ev, Held<R>& result) = 0;
};

template <class S, class T>
class IStateEventValidator<S, T, void> {
public:
    virtual ~IStateEventValidator() = default;
    virtual bool Validate(const Held<S>& state, const Held<T>& ev) = 0;
};

template <class T, class R>
using EventValidatorFunc = Velder::Delegate<bool(const Held<T>&, Held<R>&)>;
template <class S, class T, class R>
using StateEventValidatorFunc = Velder::Delegate<bool(const Held<S>&, const Held<T>&, Held<R>&)>;

} // namespace Tessaro::Lifecycle

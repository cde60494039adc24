#pragma once

#include "framework/core/events/event_handlers.h"
#include "framework/core/events/untyped_event_processor.h"

namespace Tessaro::Lifecycle {

/// An event bus by type: each event is validated, then handed to the handlers of its type. `S` is the state that goes
/// along with an event, `T` the base of all events and `R` the base of all validation results.
///
/// A handler or validator is an object with one of the interfaces of `event_handlers.h`, or a delegate with the same
/// parameters. `K` is the event type that it is for, and `E` the result type that it works with, if any:
///
///     processor.RegisterHandler<Purchase>({this, &Shop::OnPurchase});
///     processor.RegisterFailureResultHandler<Purchase, Shortfall>({this, &Shop::OnRefused});
///
/// Handlers are referred to and not kept alive. Each is registered once for a `K`, whatever its shape or filter.
template <class S, class T, class R>
class BasicEventProcessor : public UntypedEventProcessor, public IEventHandler<T>, public IStateEventHandler<S, T> {
public:
    template <class... Parameters>
    using Action = Velder::Callback<const Held<Parameters>&...>;
    template <class K, class E>
    using OutcomeAction = Velder::Callback<const Held<K>&, bool, const Held<E>&>;
    template <class K, class E>
    using StateOutcomeAction = Velder::Callback<const Held<S>&, const Held<K>&, bool, const Held<E>&>;
    template <class... Parameters>
    using Predicate = Velder::Delegate<bool(const Held<Parameters>&...)>;

    /// All say whether the event's type had a handler, whether or not validation let it run.
    bool Process(const Held<T>& ev) { return Run({}, ev); }
    bool Process(const Held<S>& state, const Held<T>& ev) { return Run(state, ev); }
    bool Process(const Held<S>& state, const Held<T>& ev, Held<R>& result) { return Run(state, ev, &result); }
    bool ProcessWithResult(const Held<T>& ev, Held<R>& result) { return Run({}, ev, &result); }

    /// These let a processor be a handler of another one.
    void Handle(const Held<T>& ev) override { Process(ev); }
    void Handle(const Held<S>& state, const Held<T>& ev) override { Process(state, ev); }

    /// A handler runs when validation has passed, unless it takes the outcome as a parameter. One that takes a result
    /// runs only when there is a result and it is an `E`.
    template <class K, class... E, class H = Action<K>>
    void RegisterHandler(const H& handler) {
        Adapt<K, E...>(handler, true);
    }
    template <class K, class... E, class H = Action<K>>
    void RegisterSuccessHandler(const H& handler) {
        Adapt<K, E...>(handler, true);
    }
    template <class K, class... E, class H = Action<K>>
    void RegisterFailureHandler(const H& handler) {
        Adapt<K, E...>(handler, false);
    }
    template <class K, class... E, class H = Action<K>>
    bool UnregisterHandler(const H& handler) {
        return DoUnregisterHandler<K>(handler);
    }

    template <class K, class E, class H = Action<K, E>>
    void RegisterResultHandler(const H& handler) {
        Adapt<K, E>(handler, true);
    }
    template <class K, class E>
    void RegisterSuccessResultHandler(const Action<K, E>& handler) {
        Adapt<K, E>(handler, true);
    }
    template <class K, class E>
    void RegisterFailureResultHandler(const Action<K, E>& handler) {
        Adapt<K, E>(handler, false);
    }
    template <class K, class E, class H = Action<K, E>>
    bool UnregisterResultHandler(const H& handler) {
        return DoUnregisterHandler<K>(handler);
    }

    template <class K>
    void RegisterStateHandler(const Action<S, K>& handler) {
        Adapt<K>(handler, true);
    }
    template <class K>
    void RegisterSuccessStateHandler(const Action<S, K>& handler) {
        Adapt<K>(handler, true);
    }
    template <class K>
    void RegisterFailureStateHandler(const Action<S, K>& handler) {
        Adapt<K>(handler, false);
    }
    template <class K>
    bool UnregisterStateHandler(const Action<S, K>& handler) {
        return DoUnregisterHandler<K>(handler);
    }

    /// Validators run in order until one refuses. Each replaces the result: with its own, or else with none.
    template <class K, class... E, class V = Predicate<K>>
    void RegisterValidator(const V& validator) {
        AdaptValidator<K, E...>(validator);
    }
    template <class K, class... E, class V = Predicate<K>>
    bool UnregisterValidator(const V& validator) {
        return DoUnregisterValidator<K>(validator);
    }

    /// These two keep the object that they are given, under a key of the caller's choice, and filter nothing.
    template <class K>
    void DoRegisterHandler(HandlerKey key, Velder::Ref<IStateValidatedEventHandler<S, K, R>> handler) {
        const auto handle = [handler](const Any& state, const Any& ev, bool success, const Any& result) {
            handler->Handle(state.To<S>(), ev.To<K>(), success, result.To<R>());
        };
        AddHandler(Velder::TypeOf<K>(), std::move(key), Handler::Unowned(handle));
    }
    /// The validator is handed the result that those before it left, and what it leaves is the result.
    template <class K>
    void DoRegisterValidator(HandlerKey key, Velder::Ref<IStateEventValidator<S, K, R>> validator) {
        const auto validate = [validator](const Any& state, const Any& ev, Any& result) {
            Held<R> passed = result.To<R>();
            const bool valid = validator->Validate(state.To<S>(), ev.To<K>(), passed);
            result = passed;
            return valid;
        };
        AddValidator(Velder::TypeOf<K>(), std::move(key), Validator::Unowned(validate));
    }

private:
    /// What a shape takes besides the event and the result.
    enum class Passes { Nothing, State, Outcome, StateAndOutcome };

    bool Run(const Any& state, const Any& ev, Held<R>* result = nullptr) {
        Any untypedResult;
        const bool handled = ProcessAny(state, ev, untypedResult, Velder::TypeOf<T>());
        if (result) {
            *result = untypedResult.To<R>();
        }
        return handled;
    }

    template <class K, Passes passes, class Function, class... Rest>
    static auto Call(const Function& function, const Any& state, const Any& ev, Rest&&... rest) {
        if constexpr (passes == Passes::State || passes == Passes::StateAndOutcome) {
            return function(state.To<S>(), ev.To<K>(), rest...);
        } else {
            return function(ev.To<K>(), rest...);
        }
    }

    template <class K, class E, Passes passes, class Function>
    void Wrap(HandlerKey key, Function function, bool successFilter) {
        const auto handle = [=](const Any& state, const Any& ev, bool success, const Any& result) {
            constexpr bool takesOutcome = passes == Passes::Outcome || passes == Passes::StateAndOutcome;
            if (success != successFilter && !takesOutcome) {
                return;
            }
            if constexpr (std::is_void_v<E>) {
                Call<K, passes>(function, state, ev);
            } else if (result.Is<E>()) {
                if constexpr (takesOutcome) {
                    Call<K, passes>(function, state, ev, success, result.To<E>());
                } else {
                    Call<K, passes>(function, state, ev, result.To<E>());
                }
            }
        };
        AddHandler(Velder::TypeOf<K>(), std::move(key), Handler::Unowned(handle));
    }

    template <class K, class E, Passes passes, class Function>
    void WrapValidator(HandlerKey key, Function function) {
        const auto validate = [=](const Any& state, const Any& ev, Any& result) {
            result = {};
            if constexpr (std::is_void_v<E>) {
                return Call<K, passes>(function, state, ev);
            } else {
                Held<E> own{};
                const bool valid = Call<K, passes>(function, state, ev, own);
                result = own;
                return valid;
            }
        };
        AddValidator(Velder::TypeOf<K>(), std::move(key), Validator::Unowned(validate));
    }

    template <class I>
    static auto HandleOf(const Velder::Weak<I>& handler) {
        return [handler](auto&&... arguments) { handler->Handle(arguments...); };
    }
    template <class I>
    static auto ValidateOf(const Velder::Weak<I>& validator) {
        return [validator](auto&&... arguments) { return validator->Validate(arguments...); };
    }

    // One overload for each shape.
    template <class K>
    void Adapt(const Velder::Weak<IEventHandler<K>>& handler, bool filter) {
        Wrap<K, void, Passes::Nothing>(handler, HandleOf(handler), filter);
    }
    template <class K>
    void Adapt(const Velder::Weak<IStateEventHandler<S, K>>& handler, bool filter) {
        Wrap<K, void, Passes::State>(handler, HandleOf(handler), filter);
    }
    template <class K, class E>
    void Adapt(const Velder::Weak<IResultEventHandler<K, E>>& handler, bool filter) {
        Wrap<K, E, Passes::Nothing>(handler, HandleOf(handler), filter);
    }
    template <class K, class E>
    void Adapt(const Velder::Weak<IStateResultEventHandler<S, K, E>>& handler, bool filter) {
        Wrap<K, E, Passes::State>(handler, HandleOf(handler), filter);
    }
    template <class K, class E>
    void Adapt(const Velder::Weak<IValidatedEventHandler<K, E>>& handler, bool filter) {
        Wrap<K, E, Passes::Outcome>(handler, HandleOf(handler), filter);
    }
    template <class K, class E>
    void Adapt(const Velder::Weak<IStateValidatedEventHandler<S, K, E>>& handler, bool filter) {
        Wrap<K, E, Passes::StateAndOutcome>(handler, HandleOf(handler), filter);
    }
    template <class K>
    void Adapt(const Action<K>& handler, bool filter) {
        Wrap<K, void, Passes::Nothing>(handler, handler, filter);
    }
    template <class K>
    void Adapt(const Action<S, K>& handler, bool filter) {
        Wrap<K, void, Passes::State>(handler, handler, filter);
    }
    template <class K, class E>
    void Adapt(const Action<K, E>& handler, bool filter) {
        Wrap<K, E, Passes::Nothing>(handler, handler, filter);
    }
    template <class K, class E>
    void Adapt(const Action<S, K, E>& handler, bool filter) {
        Wrap<K, E, Passes::State>(handler, handler, filter);
    }
    template <class K, class E>
    void Adapt(const OutcomeAction<K, E>& handler, bool filter) {
        Wrap<K, E, Passes::Outcome>(handler, handler, filter);
    }
    template <class K, class E>
    void Adapt(const StateOutcomeAction<K, E>& handler, bool filter) {
        Wrap<K, E, Passes::StateAndOutcome>(handler, handler, filter);
    }

    template <class K>
    void AdaptValidator(const Velder::Weak<IEventValidator<K>>& validator) {
        WrapValidator<K, void, Passes::Nothing>(validator, ValidateOf(validator));
    }
    template <class K>
    void AdaptValidator(const Velder::Weak<IStateEventValidator<S, K>>& validator) {
        WrapValidator<K, void, Passes::State>(validator, ValidateOf(validator));
    }
    template <class K, class E>
    void AdaptValidator(const Velder::Weak<IEventValidator<K, E>>& validator) {
        WrapValidator<K, E, Passes::Nothing>(validator, ValidateOf(validator));
    }
    template <class K, class E>
    void AdaptValidator(const Velder::Weak<IStateEventValidator<S, K, E>>& validator) {
        WrapValidator<K, E, Passes::State>(validator, ValidateOf(validator));
    }
    template <class K>
    void AdaptValidator(const Predicate<K>& validator) {
        WrapValidator<K, void, Passes::Nothing>(validator, validator);
    }
    template <class K>
    void AdaptValidator(const Predicate<S, K>& validator) {
        WrapValidator<K, void, Passes::State>(validator, validator);
    }
    template <class K, class E>
    void AdaptValidator(const EventValidatorFunc<K, E>& validator) {
        WrapValidator<K, E, Passes::Nothing>(validator, validator);
    }
    template <class K, class E>
    void AdaptValidator(const StateEventValidatorFunc<S, K, E>& validator) {
        WrapValidator<K, E, Passes::State>(validator, validator);
    }
};

/// Events of type `K`, with any state and any result.
template <class K = Any>
using EventProcessor = BasicEventProcessor<Any, K, Any>;

/// Events of any type, with a state of type `S`.
template <class S>
using StateEventProcessor = BasicEventProcessor<S, Any, Any>;

/// What those who only register with a processor, or feed it, are handed.
using IEventProcessor = EventProcessor<>;
template <class S>
using IStateEventProcessor = StateEventProcessor<S>;

} // namespace Tessaro::Lifecycle

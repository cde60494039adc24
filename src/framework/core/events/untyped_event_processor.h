#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"
#include "framework/core/events/handler_key.h"
#include "framework/core/types/any.h"

namespace Tessaro::Lifecycle {

/// The workings of every event processor: its tables, and the rules of validating and dispatching.
///
/// Events are dispatched from copies of the tables that are renewed only when no event is being processed. So what a
/// handler registers or unregisters counts from the next outermost `Process` on.
class UntypedEventProcessor : public Velder::Object, public IDisposable {
public:
    template <class K>
    void Unregister() {
        UnregisterHandlers<K>();
        UnregisterValidators<K>();
    }
    template <class K>
    void UnregisterHandlers() {
        Changed();
        _handlers.Remove(&Velder::TypeOf<K>());
    }
    template <class K>
    void UnregisterValidators() {
        Changed();
        _validators.Remove(&Velder::TypeOf<K>());
    }
    template <class K>
    bool DoUnregisterHandler(const HandlerKey& key) {
        return RemoveHandler(Velder::TypeOf<K>(), key);
    }
    template <class K>
    bool DoUnregisterValidator(const HandlerKey& key) {
        return RemoveValidator(Velder::TypeOf<K>(), key);
    }

    /// Forgets all registrations; the processor can be filled again.
    void Dispose() override;

    /// Whether an event also reaches those who registered for its bases, its interfaces or `Any`.
    bool DerivedEventSupport = false;

protected:
    using Handler = Velder::Delegate<void(const Any& state, const Any& ev, bool success, const Any& result)>;
    using Validator = Velder::Delegate<bool(const Any& state, const Any& ev, Any& result)>;

    /// `eventBase` is the type that every event of this processor has, which a failure names.
    bool ProcessAny(const Any& state, const Any& ev, Any& result, const Velder::Type& eventBase);
    void AddHandler(const Velder::Type& type, HandlerKey key, Handler handler);
    void AddValidator(const Velder::Type& type, HandlerKey key, Validator validator);

private:
    /// The handlers of one event type, in the order of registering. A key counts once, the first time.
    class TypeHandler {
    public:
        void Register(HandlerKey key, Handler handler) { _handlers.Add(std::move(key), std::move(handler)); }
        bool Unregister(const HandlerKey& key) { return _handlers.Remove(key); }
        /// Whether there was a handler, whether or not its filter let it run.
        bool Handle(const Any& state, const Any& ev, bool success, const Any& result) const;

    private:
        HandlerList<Handler> _handlers;
    };

    /// The validators of one event type, asked in the order of registering until one refuses.
    class TypeValidator {
    public:
        void Register(HandlerKey key, Validator validator) { _validators.Add(std::move(key), std::move(validator)); }
        bool Unregister(const HandlerKey& key) { return _validators.Remove(key); }
        /// Starts `result` from nothing; each validator then leaves its own in it.
        bool Validate(const Any& state, const Any& ev, Any& result) const;
        const auto& Entries() const { return _validators.Entries(); }

    private:
        HandlerList<Validator> _validators;
    };

    template <class Container>
    using ByType = Velder::OrderedMap<const Velder::Type*, Container>;

    void Changed() { _changed = true; }
    /// Brings the copies that events are dispatched from level with the registrations.
    void UpdateContainers();
    bool RemoveHandler(const Velder::Type& type, const HandlerKey& key);
    bool RemoveValidator(const Velder::Type& type, const HandlerKey& key);
    bool Validate(const Any& state, const Any& ev, Any& result) const;
    bool ValidateRegistered(const Velder::Type& type, const Any& state, const Any& ev, Any& result) const;
    bool DoProcess(const Any& state, const Any& ev, bool success, const Any& result) const;

    ByType<TypeValidator> _validators;
    ByType<TypeHandler> _handlers;
    ByType<TypeValidator> _iterValidators;
    ByType<TypeHandler> _iterHandlers;
    /// Whether a registration has changed since the copies were last brought level; until then they are.
    bool _changed = false;
    int _depth = 0;
};

} // namespace Tessaro::Lifecycle

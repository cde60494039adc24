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
        Edit().handlers.Remove(&Velder::TypeOf<K>());
    }
    template <class K>
    void UnregisterValidators() {
        Edit().validators.Remove(&Velder::TypeOf<K>());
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
    struct Tables {
        Velder::OrderedMap<const Velder::Type*, HandlerList<Validator>> validators;
        Velder::OrderedMap<const Velder::Type*, HandlerList<Handler>> handlers;
    };

    Tables& Edit();
    bool RemoveHandler(const Velder::Type& type, const HandlerKey& key);
    bool RemoveValidator(const Velder::Type& type, const HandlerKey& key);
    bool Validate(const Any& state, const Any& ev, Any& result) const;
    bool DoProcess(const Any& state, const Any& ev, bool success, const Any& result) const;

    Tables _registered;
    Tables _iterated;
    bool _changed = false;
    int _depth = 0;
};

} // namespace Tessaro::Lifecycle

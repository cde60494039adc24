#pragma once

#include "engine/core/delegate.h"

namespace Tessaro::Lifecycle {

/// What a handler is registered under: an object, by identity, or a delegate of any signature, by its own equality.
class HandlerKey {
public:
    template <class T, bool Owning>
    HandlerKey(const Velder::Handle<T, Owning>& object) : _object(object.AsObject()) {}
    template <class T>
        requires std::is_polymorphic_v<T>
    HandlerKey(T* object) : HandlerKey(Velder::Weak<T>(object)) {}
    template <class Signature>
    HandlerKey(const Velder::Delegate<Signature>& function) : _function(Velder::Make<Function<Signature>>(function)) {}
    template <class R, class... Args>
    HandlerKey(R (*function)(Args...)) : HandlerKey(Velder::Delegate<R(Args...)>(function)) {}

    /// False for no handler, and once the object or the delegate's owner is gone.
    explicit operator bool() const { return _function ? _function->IsSet() : static_cast<bool>(_object); }
    bool operator==(const HandlerKey& other) const {
        return _function && other._function ? _function->Equals(*other._function)
                                            : _function == other._function && _object == other._object;
    }

private:
    struct AnyFunction : Velder::Object {
        virtual bool IsSet() const = 0;
        virtual bool Equals(const AnyFunction& other) const = 0;
    };

    template <class Signature>
    struct Function final : AnyFunction {
        explicit Function(const Velder::Delegate<Signature>& function) : function(function) {}

        bool IsSet() const override { return static_cast<bool>(function); }
        bool Equals(const AnyFunction& other) const override {
            const auto* same = dynamic_cast<const Function*>(&other);
            return same && same->function == function;
        }

        Velder::Delegate<Signature> function;
    };

    Velder::Weak<Velder::Object> _object;
    Velder::Ref<AnyFunction> _function;
};

/// Callables in the order of adding, at most one for each key. A key whose handler is gone counts as removed.
template <class Callable>
class HandlerList {
public:
    struct Entry {
        HandlerKey Key;
        Callable Call;
    };

    void Add(HandlerKey key, Callable call) {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.Key; });
        for (const Entry& entry : _entries) {
            if (entry.Key == key) {
                return;
            }
        }
        if (key) {
            _entries.push_back({std::move(key), std::move(call)});
        }
    }

    bool Remove(const HandlerKey& key) {
        return std::erase_if(_entries, [&](const Entry& entry) { return entry.Key == key; }) > 0;
    }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace Tessaro::Lifecycle

#pragma once

#include "engine/core/event.h"
#include "framework/core/dependency/resolution_container.h"

namespace Tessaro::Dependency {

/// Hears of the instances that are resolved for a key, from the moment it is added.
class IListener {
public:
    virtual ~IListener() = default;
    virtual void OnResolved(IResolutionContainer& container, const BindingKey& key, const Any& instance) = 0;
};

class BaseListener : public Velder::Object, public IListener {
public:
    /// Has the service of that key made whenever this listener fires.
    template <class T>
    void ThenResolve(const BindingTag& tag = {}) {
        _resolve = BindingKey::Create<T>(tag);
    }

protected:
    void Trigger(IResolutionContainer& container) const {
        if (_resolve.Type) {
            container.Resolve(_resolve);
        }
    }

private:
    BindingKey _resolve;
};

/// Calls back for each instance of one key.
template <class T>
class SingleListener final : public BaseListener {
public:
    using Callback = Velder::Callback<IResolutionContainer&, const Held<T>&>;

    SingleListener& Then(Callback callback) {
        _callback = std::move(callback);
        return *this;
    }

    void OnResolved(IResolutionContainer& container, const BindingKey& /*key*/, const Any& instance) override {
        if (_callback) {
            _callback(container, instance.To<T>());
        }
        Trigger(container);
    }

private:
    Callback _callback;
};

/// Calls back for each pair of instances of two keys, whichever of the two comes first.
template <class F, class T>
class DoubleListener final : public BaseListener {
public:
    using Callback = Velder::Callback<IResolutionContainer&, const Held<F>&, const Held<T>&>;

    DoubleListener(BindingKey fromKey, BindingKey toKey) : _fromKey(std::move(fromKey)), _toKey(std::move(toKey)) {}

    /// Replaces all earlier callbacks.
    DoubleListener& Then(Callback callback) {
        Callbacks.Clear();
        Callbacks.Add(std::move(callback));
        return *this;
    }

    void OnResolved(IResolutionContainer& container, const BindingKey& key, const Any& instance) override {
        // The loops walk copies: a callback may resolve further instances, which then make their own pairs.
        if (key == _fromKey) {
            const Held<F> from = instance.To<F>();
            _fromInstances.push_back(from);
            for (const Held<T>& to : std::vector(_toInstances)) {
                Callbacks.Raise(container, from, to);
            }
        }
        if (key == _toKey) {
            const Held<T> to = instance.To<T>();
            _toInstances.push_back(to);
            for (const Held<F>& from : std::vector(_fromInstances)) {
                Callbacks.Raise(container, from, to);
            }
        }
        if (!_fromInstances.empty() && !_toInstances.empty()) {
            Trigger(container);
        }
    }

    Velder::Event<IResolutionContainer&, const Held<F>&, const Held<T>&> Callbacks;

private:
    BindingKey _fromKey;
    BindingKey _toKey;
    std::vector<Held<F>> _fromInstances;
    std::vector<Held<T>> _toInstances;
};

} // namespace Tessaro::Dependency

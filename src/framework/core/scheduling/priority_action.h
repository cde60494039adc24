#pragma once

#include "engine/core/event.h"
#include "framework/collections/containers/priority_queue.h"
#include "framework/core/scheduling/coroutine_runner.h"

#include <algorithm>

namespace Tessaro::Utils {

/// An event whose callbacks run from the highest priority down: `Add(10, {this, &Shop::OnGameLoaded})`.
///
/// Default handlers are called before each priority that was ever used, with that priority. A copy has none of them.
template <class T>
class BasicPriorityAction : public PriorityQueue<T, Velder::Callback<>> {
    using Queue = PriorityQueue<T, Velder::Callback<>>;

public:
    BasicPriorityAction() = default;
    BasicPriorityAction(const BasicPriorityAction& other) : Queue(other) {}
    BasicPriorityAction Clone() const { return *this; }

    using Queue::Add;
    using Queue::Remove;
    void Add(Velder::Callback<T> handler) { _defaultAction.Add(std::move(handler)); }
    void Remove(const Velder::Callback<T>& handler) { _defaultAction.Remove(handler); }

    /// Callbacks that are added or removed meanwhile do not change this run.
    void Run() const {
        for (const auto& [priority, callbacks] : this->CopyQueues()) {
            _defaultAction.Raise(priority);
            for (const Velder::Callback<>& callback : callbacks) {
                callback();
            }
        }
    }

private:
    Velder::Event<T> _defaultAction;
};

/// The same with routines. Those of one priority run side by side, a step a frame whatever they yield, and the next
/// priority begins when all have ended.
template <class T>
class BasicPriorityCoroutineAction : public PriorityQueue<T, Velder::Delegate<Velder::Routine()>> {
    using Queue = PriorityQueue<T, Velder::Delegate<Velder::Routine()>>;

public:
    using DefaultHandler = Velder::Delegate<Velder::Routine(T)>;

    explicit BasicPriorityCoroutineAction(Velder::Weak<ICoroutineRunner> runner = nullptr)
        : _runner(std::move(runner)) {}
    BasicPriorityCoroutineAction(const BasicPriorityCoroutineAction& other) : Queue(other), _runner(other._runner) {}
    BasicPriorityCoroutineAction Clone() const { return *this; }

    using Queue::Add;
    using Queue::Remove;
    void Add(DefaultHandler handler) {
        std::vector<DefaultHandler>& handlers = _defaultActions->handlers;
        if (std::ranges::find(handlers, handler) == handlers.end()) {
            handlers.push_back(std::move(handler));
        }
    }
    void Remove(const DefaultHandler& handler) { std::erase(_defaultActions->handlers, handler); }

    void Run() const {
        if (!_runner) {
            throw Velder::InvalidOperationException("Please specify a coroutine runner in the constructor");
        }
        _runner->StartCoroutine(RunCoroutine());
    }
    Velder::Routine RunCoroutine() const { return RunLevels(this->CopyQueues(), _defaultActions); }

private:
    /// Shared with the running routine, which may outlive this event.
    struct DefaultActions : Velder::Object {
        std::vector<DefaultHandler> handlers;
    };

    static Velder::Routine RunLevels(typename Queue::Queues levels, Velder::Ref<DefaultActions> defaults) {
        for (const auto& [priority, functions] : levels) {
            std::vector<Velder::Routine> routines;
            for (const auto& function : functions) {
                if (function) {
                    routines.push_back(function());
                }
            }
            for (const DefaultHandler& handler : std::vector(defaults->handlers)) {
                if (handler) {
                    routines.push_back(handler(priority));
                }
            }
            while (!routines.empty()) {
                for (std::size_t index = routines.size(); index-- > 0;) {
                    if (!routines[index].MoveNext()) {
                        routines.erase(routines.begin() + index);
                    }
                }
                co_yield Velder::NextFrame();
            }
        }
    }

    Velder::Weak<ICoroutineRunner> _runner;
    Velder::Ref<DefaultActions> _defaultActions = Velder::Make<DefaultActions>();
};

using PriorityAction = BasicPriorityAction<int>;
using PriorityCoroutineAction = BasicPriorityCoroutineAction<int>;

} // namespace Tessaro::Utils

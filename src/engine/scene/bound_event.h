#pragma once

#include "engine/core/event.h"
#include "engine/core/reflection/members.h"

namespace Velder {

/// The calls that a data file binds to an event: `{ target: /, method: OnContinue, argument: 3 }`, or a list of such.
class MethodBindings {
public:
    struct Binding {
        /// A component, or an entity whose components are asked.
        Weak<Object> target;
        std::string method;
        MethodArgument argument;
    };

    void ReadData(const DataNode& node, LoadContext& context);
    void RemapReferences(CloneContext& context);

    /// A binding without an argument of its own passes on `raised`.
    void Invoke(const MethodArgument& raised) const;

    std::vector<Binding> bindings;
};

/// An event that can be a described field. Its bound calls run before its listeners and survive `Clear`; an instance
/// of a template gets the bound calls and none of the listeners.
template <class... Args>
class BoundEvent : public Event<Args...> {
public:
    void Raise(Args... args) const {
        // A bound call may destroy whatever holds this event.
        const Event<Args...> listeners = *this;
        if constexpr (sizeof...(Args) == 1 && (std::is_constructible_v<MethodArgument, Args> && ...)) {
            bound.Invoke(MethodArgument(args...));
        } else {
            bound.Invoke({});
        }
        listeners.Raise(args...);
    }

    void ReadData(const DataNode& node, LoadContext& context) { bound.ReadData(node, context); }
    void RemapReferences(CloneContext& context) {
        this->Clear();
        bound.RemapReferences(context);
    }

    MethodBindings bound;
};

} // namespace Velder

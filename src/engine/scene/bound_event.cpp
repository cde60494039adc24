/*
 * Reads the calls that data binds to an event, redirects them when their holder is cloned, and
 * makes them when the event is raised. The same search for receivers runs at loading, where a call
 * that would land nowhere is reported, and again at each raise. Components that an entity gained
 * or lost in between are therefore taken into account.
 */
#include "engine/scene/bound_event.h"

#include "engine/scene/component.h"

#include <algorithm>

namespace Velder {

namespace {

/// The objects on which a call to `method` on `target` lands.
std::vector<Ref<Object>> Receivers(const Ref<Object>& target, std::string_view method) {
    std::vector<Ref<Object>> receivers{target};
    if (const Ref<VelderEntity> entity = target.As<VelderEntity>()) {
        receivers.insert(receivers.end(), entity->Components().begin(), entity->Components().end());
    }
    // Of an entity with three components, two of which have the method, those two remain; the
    // entity itself stays only if its own type has it.
    std::erase_if(receivers,
                  [&](const Ref<Object>& object) { return !object || !object->GetType().FindMethod(method); });
    return receivers;
}

MethodBindings::Binding ReadBinding(const DataNode& node, LoadContext& context) {
    DataNode target{.kind = DataNode::Kind::Scalar, .text = ".", .file = node.file, .line = node.line};
    MethodBindings::Binding binding;
    for (const DataNode& member : node.Members()) {
        if (member.key == "target") {
            target = member;
        } else if (member.key == "method") {
            binding.method = member.Text();
        } else if (member.key == "argument") {
            binding.argument = member.Text();
        } else {
            member.Fail("a bound call has a target, a method and an argument");
        }
    }
    // Resolved after the loop, so that the order of the keys does not matter and a missing target
    // falls back to ".".
    binding.target = context.ReadObject(target, TypeOf<Object>());
    if (Receivers(binding.target, binding.method).empty()) {
        node.Fail("'" + target.text + "' has no method '" + binding.method + "'");
    }
    return binding;
}

} // namespace

void MethodBindings::ReadData(const DataNode& node, LoadContext& context) {
    bindings.clear();
    if (node.IsMap()) {
        bindings.push_back(ReadBinding(node, context));
        return;
    }
    for (const DataNode& item : node.Items()) {
        bindings.push_back(ReadBinding(item, context));
    }
}

void MethodBindings::RemapReferences(CloneContext& context) {
    for (Binding& binding : bindings) {
        // Until this runs, a cloned binding still names the original's target.
        binding.target = context.Remap(binding.target);
    }
}

void MethodBindings::Invoke(const MethodArgument& raised) const {
    // Goes through a copy, since a bound call may destroy the holder of this list.
    for (const Binding& binding : std::vector(bindings)) {
        for (const Ref<Object>& receiver : Receivers(binding.target, binding.method)) {
            // The call on an earlier receiver may have destroyed this one.
            if (receiver) {
                const MethodArgument& argument = binding.argument.present ? binding.argument : raised;
                receiver->GetType().FindMethod(binding.method)->Invoke(*receiver, argument);
            }
        }
    }
}

} // namespace Velder

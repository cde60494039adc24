#pragma once

#include "engine/core/ordered_map.h"
#include "framework/core/dependency/graph/node.h"

namespace Tessaro::Dependency::Graph {

/// The services of a container, as a recording builder files them.
class DependencyGraph final : public Velder::Object {
public:
    /// A node that is already filed under that type and the same tag stays.
    void AddNode(const Velder::Type& type, const Velder::Ref<Node>& node);
    Velder::Ref<Node> TryGetNode(const Velder::Type& type, const TagValue& tag = {}) const;
    /// Makes the node when there is none.
    Velder::Ref<Node> GetNode(const Velder::Type& type, const TagValue& tag = {});
    /// By type and then by tag, both in the order of filing.
    std::vector<Velder::Ref<Node>> Nodes() const;

    NodeSet RootNodes;
    Velder::OrderedMap<const Velder::Type*, Velder::OrderedMap<std::string, Velder::Ref<Node>>> Bindings;
};

} // namespace Tessaro::Dependency::Graph

/*
 * Files nodes by type and then by tag text, where GetNode creates what TryGetNode does not find.
 */
#include "framework/core/dependency/graph/dependency_graph.h"

using namespace Velder;

namespace Tessaro::Dependency::Graph {

void DependencyGraph::AddNode(const Type& type, const Ref<Node>& node) {
    if (!TryGetNode(type, node->Tag())) {
        // The first node filed for a type and tag is kept, so references to it stay valid for
        // later callers.
        Bindings[&type].Add(node->Tag().Text, node);
    }
}

Ref<Node> DependencyGraph::TryGetNode(const Type& type, const TagValue& tag) const {
    const auto* byTag = Bindings.Find(&type);
    // An unknown type gives null, and the const lookup adds no empty entry for it.
    return byTag ? byTag->GetOr(tag.Text) : nullptr;
}

Ref<Node> DependencyGraph::GetNode(const Type& type, const TagValue& tag) {
    Ref<Node> node = TryGetNode(type, tag);
    if (!node) {
        node = Make<Node>(type, tag);
        AddNode(type, node);
    }
    return node;
}

std::vector<Ref<Node>> DependencyGraph::Nodes() const {
    std::vector<Ref<Node>> nodes;
    for (const auto& [type, byTag] : Bindings) {
        for (const auto& [tag, node] : byTag) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

} // namespace Tessaro::Dependency::Graph

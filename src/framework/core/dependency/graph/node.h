#pragma once

#include "framework/core/dependency/graph/dependency_graph_builder.h"

namespace Tessaro::Dependency::Graph {

enum class Phase { GlobalInstall, Install, Initialization };
enum class Action { Bind, Bound, Lookup, Aliased, Resolve, Create, Setup, Remove };

struct HistoryAction {
    Graph::Phase Phase = Phase::GlobalInstall;
    Graph::Action Action = Action::Bind;
    std::string Data = {};
};

class Node;

/// Nodes in the order of adding, each once. The graph owns them.
class NodeSet {
public:
    void Add(const Velder::Weak<Node>& node);
    const std::vector<Velder::Weak<Node>>& Nodes() const { return _nodes; }

private:
    std::vector<Velder::Weak<Node>> _nodes;
};

/// What is recorded of one service key.
class Node final : public Velder::Object {
public:
    struct UndefinedType {};

    Node();
    explicit Node(const Velder::Type& type, TagValue tag = {});

    const TagValue& Tag() const { return _tag; }
    std::string Namespace() const;
    const std::string& Class() const { return _type.Name(); }
    bool IsSingle() const { return Definitions.Nodes().size() < 2; }
    /// Whether it was made for its own sake and not for another service.
    bool IsRoot() const { return !Instigator && !CreationStack.empty(); }
    bool Instantiated() const { return Instigator || !CreationStack.empty(); }
    bool IsInterface() const;
    /// For display: the class, with signs for a root, for several definitions and for the tag.
    std::string Name() const;
    /// The full report.
    std::string ToString() const;

    /// The nodes that need this one, and those that it needs.
    NodeSet Incoming;
    NodeSet Outcoming;
    NodeSet Implements;
    NodeSet Aliases;
    NodeSet Definitions;
    std::vector<HistoryAction> History;
    bool Valid = false;
    Velder::Weak<Node> Instigator;
    std::string CreationStack;
    bool HasNullValue = false;

private:
    const Velder::Type& _type;
    TagValue _tag;
};

} // namespace Tessaro::Dependency::Graph

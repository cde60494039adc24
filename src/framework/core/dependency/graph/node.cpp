/*
 * Describes one service of the graph for display: its names are derived from the type's full name,
 * and ToString prints its state, history and links to other nodes. The links are NodeSets of weak
 * references, so nodes that refer to each other do not keep each other alive.
 */
#include "framework/core/dependency/graph/node.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"

#include <algorithm>
#include <cctype>

using namespace Velder;

namespace Tessaro::Dependency::Graph {
namespace {

constexpr const char* Rule = "##########\n";

std::string Section(std::string_view title, const NodeSet& nodes) {
    std::string text = Format("\n{0}\n", title);
    for (const Weak<Node>& node : nodes.Nodes()) {
        text += node->Class() + '\n';
    }
    return text;
}

} // namespace

void NodeSet::Add(const Weak<Node>& node) {
    // A repeated node is ignored, and the order of first addition is kept for the printed lists.
    if (std::ranges::find(_nodes, node) == _nodes.end()) {
        _nodes.push_back(node);
    }
}

Node::Node() : _type(TypeOf<UndefinedType>()) {}

// Sets `Valid`, which the default constructor leaves at its initial value.
Node::Node(const Type& type, TagValue tag) : Valid(true), _type(type), _tag(std::move(tag)) {}

std::string Node::Namespace() const {
    const std::string& fullName = _type.FullName();
    // The search for the last dot starts at the first `<`, so dots in template arguments do not
    // count: `A.B.List<C.D>` gives `A.B`. Without a `<` the whole name is searched.
    const std::size_t dot = fullName.rfind('.', fullName.find('<'));
    return dot == std::string::npos ? "" : fullName.substr(0, dot);
}

bool Node::IsInterface() const {
    // Interfaces are named so, and unlike the classes that are named alike they are no objects.
    const std::string& name = Class();
    // `IStore` passes the name test and `Item` does not, as its second letter is lower case. The
    // cast is needed because `isupper` is undefined for negative values.
    return name.size() > 1 && name[0] == 'I' && std::isupper(static_cast<unsigned char>(name[1])) &&
           !_type.IsA(TypeOf<Object>());
}

std::string Node::Name() const {
    // A root that is not single, with class `Foo` and tag `main`, reads `· Foo [] <main>`.
    return Format("{0}{1}{2}{3}", IsRoot() ? "· " : "", Class(), IsSingle() ? "" : " []",
                  _tag.Text.empty() ? "" : Format(" <{0}>", _tag.Text));
}

std::string Node::ToString() const {
    std::string text = Rule;
    text += Format("{0}\n{1}\n{2}\nSingle: {3}\n\n", Class(), _tag.Text, Namespace(), IsSingle());
    text += Format("Creation:\nRoot: {0}\nInstantiated: {1}\nNull Values: {2}\nInstigator: {3}\n{4}\n\n", IsRoot(),
                   Instantiated(), HasNullValue, Instigator ? Instigator->Class() : "<none>", CreationStack);
    text += "History:\n";
    for (const HistoryAction& entry : History) {
        text += Format("{0} {1} on {2}\n", EnumName(entry.Action), entry.Data, EnumName(entry.Phase));
    }
    text += Section("Dependencies:", Outcoming);
    text += Section("Needed for;", Incoming);
    text += Section("Implements:", Implements);
    text += Section("Aliases:", Aliases);
    text += Section("Defines:", Definitions);
    return text + Rule;
}

} // namespace Tessaro::Dependency::Graph

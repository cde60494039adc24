/*
 * Gives checked access to a parsed data tree: each accessor returns its part of the node or throws
 * an error that names the place in the file.
 */
#include "engine/core/reflection/data_node.h"

namespace Velder {

const DataNode* DataNode::Find(std::string_view name) const {
    // A linear search in which the first of several equal keys wins; a node that is no map gives
    // null.
    for (const DataNode& child : children) {
        if (IsMap() && child.key == name) {
            return &child;
        }
    }
    return nullptr;
}

const std::string& DataNode::Text() const {
    if (IsList() || IsMap()) {
        Fail("expected a single value");
    }
    return text;
}

const std::vector<DataNode>& DataNode::Items() const {
    if (IsScalar() || IsMap()) {
        Fail("expected a list");
    }
    return children;
}

const std::vector<DataNode>& DataNode::Members() const {
    if (IsScalar() || IsList()) {
        Fail("expected a map");
    }
    return children;
}

void DataNode::Fail(const std::string& problem) const {
    throw DataException(Located(problem));
}

std::string DataNode::Located(const std::string& problem) const {
    return std::string(file) + ":" + std::to_string(line) + ": " + (key.empty() ? "" : key + ": ") + problem;
}

} // namespace Velder

#pragma once

#include "engine/core/object.h"

#include <string_view>
#include <vector>

namespace Velder {

/// One value of a data file, which knows where it was written.
struct DataNode {
    enum class Kind { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    /// The name under which a map holds this node.
    std::string key;
    std::string text;
    /// The items of a list or the members of a map, in the file's order.
    std::vector<DataNode> children;
    /// Never freed.
    const char* file = "";
    int line = 0;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }
    const DataNode* Find(std::string_view name) const;

    /// These fail on a node of another kind. A null node counts as an empty text, list or map.
    const std::string& Text() const;
    const std::vector<DataNode>& Items() const;
    const std::vector<DataNode>& Members() const;

    /// Throws a `DataException` that names the file and the line.
    [[noreturn]] void Fail(const std::string& problem) const;
    /// The problem as `Fail` words it, for a fault that is logged and not thrown.
    std::string Located(const std::string& problem) const;
};

class DataException : public FormatException {
public:
    using FormatException::FormatException;
};

/// Turns the references of a data file into objects.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    /// A path inside the template, a resource path, or an object written in place. Empty only for a null node.
    virtual Ref<Object> ReadObject(const DataNode& node, const Type& type) = 0;
};

/// Decides what the references of a copied object point at.
class CloneContext {
public:
    virtual ~CloneContext() = default;

    virtual Ref<Object> Remap(const Ref<Object>& original) = 0;
};

} // namespace Velder

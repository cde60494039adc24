#pragma once

#include "engine/core/event.h"
#include "framework/collections/quadtree/quad_tree_geometry.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace Tessaro::Utils {

/// Something that a quad tree can hold.
class IQuadObject {
public:
    virtual ~IQuadObject() = default;

    virtual QuadTreeRect Bounds() const = 0;
    /// Raised with the object itself after its bounds have changed.
    virtual Velder::Event<const Velder::Ref<IQuadObject>&>& BoundsChanged() = 0;
};

/// One quadrant, with the objects that fit into it but into none of its children.
class QuadTreeNode final : public Velder::Object {
public:
    enum class Direction { NW, NE, SW, SE };

    explicit QuadTreeNode(const QuadTreeRect& bounds);

    const int ID;
    const QuadTreeRect Bounds;

    const Velder::Weak<QuadTreeNode>& Parent() const { return _parent; }
    /// All four are there, or none.
    const std::array<Velder::Ref<QuadTreeNode>, 4>& Nodes() const { return _nodes; }
    const Velder::Ref<QuadTreeNode>& operator[](Direction place) const { return _nodes[static_cast<int>(place)]; }
    bool HasChildNodes() const { return static_cast<bool>(_nodes.front()); }
    const std::vector<Velder::Ref<IQuadObject>>& Objects() const { return _quadObjects; }

private:
    friend class QuadTreeIndex;

    void SetChild(Direction place, Velder::Ref<QuadTreeNode> child);
    Velder::Ref<QuadTreeNode> ChildContaining(const QuadTreeRect& bounds) const;

    Velder::Weak<QuadTreeNode> _parent;
    std::array<Velder::Ref<QuadTreeNode>, 4> _nodes;
    std::vector<Velder::Ref<IQuadObject>> _quadObjects;
};

/// A spatial index of rectangles. It grows outward to take in distant objects, splits crowded quadrants, follows
/// objects that move and folds quadrants that empty. `QuadTree<T>` is its typed form.
class QuadTreeIndex : public Velder::Object {
public:
    using Node = Velder::Ref<QuadTreeNode>;
    using Item = Velder::Ref<IQuadObject>;

    /// With `sort`, queries answer in the order of insertion.
    QuadTreeIndex(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort = false);

    Node Root() const;
    /// Raises for an object that is already stored or whose bounds are not finite.
    void Insert(const Item& quadObject);
    void Remove(const Item& quadObject);
    std::vector<Item> Query(const QuadTreeRect& bounds) const;

    /// -1 for an object without an insertion number.
    int GetSortOrder(const Item& quadObject) const;
    int GetObjectCount() const;
    /// Counts the root and its own children only.
    int GetNodeCount() const;
    /// In pre-order.
    std::vector<Node> GetAllNodes() const;
    /// Outlines every node with debug lines on the ground plane.
    void Draw() const;

private:
    void File(const Item& quadObject);
    void ExpandRoot(const QuadTreeRect& newChildBounds);
    void SetupChildNodes(const Node& node) const;
    void InsertNodeObject(const Node& node, const Item& quadObject);
    void AddQuadObjectToNode(const Node& node, const Item& quadObject);
    Node RemoveQuadObjectFromNode(const Item& quadObject);
    void CheckChildNodes(Node node);
    void OnObjectBoundsChanged(const Item& sender);

    bool _sort;
    QuadTreeSize _minLeafSize;
    int _maxObjectsPerLeaf;
    Node _root;
    std::unordered_map<Item, Node> _objectToNodeLookup;
    std::unordered_map<Item, int> _objectSortOrder;
    int _objectSortId = 0;
    mutable std::recursive_mutex _syncLock;
};

template <class T>
class QuadTree final : public QuadTreeIndex {
public:
    using QuadTreeIndex::QuadTreeIndex;

    void Insert(const Velder::Ref<T>& quadObject) { QuadTreeIndex::Insert(quadObject); }

    /// The objects whose bounds intersect the rectangle.
    std::vector<Velder::Ref<T>> Query(const QuadTreeRect& bounds) const {
        std::vector<Velder::Ref<T>> results;
        for (const Item& found : QuadTreeIndex::Query(bounds)) {
            results.push_back(found.As<T>());
        }
        return results;
    }
};

} // namespace Tessaro::Utils

#pragma once

#include "engine/core/event.h"
#include "framework/collections/quadtree/quad_tree_geometry.h"

#include <array>
#include <atomic>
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

    QuadTreeNode(int id, const QuadTreeRect& bounds) : ID(id), Bounds(bounds) {}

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

protected:
    /// With `sort`, queries answer in the order of insertion. Nodes take their numbers from `nodeIds`.
    QuadTreeIndex(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort, std::atomic<int>& nodeIds);

private:
    Node MakeNode(const QuadTreeRect& bounds) const;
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
    std::atomic<int>& _nodeIds;
    mutable std::recursive_mutex _syncLock;
};

template <class T>
class QuadTree final : public QuadTreeIndex {
public:
    QuadTree(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort = false)
        : QuadTreeIndex(minLeafSize, maxObjectsPerLeaf, sort, _nextNodeId) {}

    void Insert(const Velder::Ref<T>& quadObject) { QuadTreeIndex::Insert(quadObject); }

    /// The objects whose bounds intersect the rectangle.
    std::vector<Velder::Ref<T>> Query(const QuadTreeRect& bounds) const {
        std::vector<Velder::Ref<T>> results;
        for (const Item& found : QuadTreeIndex::Query(bounds)) {
            results.push_back(found.As<T>());
        }
        return results;
    }

private:
    /// The nodes of all trees of one kind of object are numbered together.
    static inline std::atomic<int> _nextNodeId = 0;
};

} // namespace Tessaro::Utils

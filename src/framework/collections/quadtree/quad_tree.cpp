/*
 * Files each object in the deepest existing quadrant that contains its bounds whole, and maps
 * every stored object to its node so that removals and moves need no search. Insertions and moves
 * go through File, which grows the root until the object fits and then descends, splitting full
 * leaves. Removals and moves finish in CheckChildNodes, which folds quadrants from the bottom up.
 * The private methods that change the tree expect the caller to hold the lock.
 */
#include "framework/collections/quadtree/quad_tree.h"

#include "engine/render/debug_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Velder;

namespace Tessaro::Utils {

namespace {

using Direction = QuadTreeNode::Direction;
using Item = QuadTreeIndex::Item;
using Node = QuadTreeIndex::Node;

// The far corner is enough to test, since an infinity or NaN in a position or extent carries into
// the sum. The empty rectangle is refused too: infinity plus negative infinity is NaN. Growing the
// root could never take in such bounds.
void CheckFinite(const QuadTreeRect& bounds) {
    if (!std::isfinite(bounds.Right()) || !std::isfinite(bounds.Bottom())) {
        throw ArgumentException("A quad tree needs finite bounds.");
    }
}

void AppendNodes(const Node& node, std::vector<Node>& nodes) {
    if (node) {
        nodes.push_back(node);
        for (const Node& child : node->Nodes()) {
            AppendNodes(child, nodes);
        }
    }
}

// Includes the objects of the top node itself, so the count is what that node would hold after a
// fold. The result is a copy, which lets the caller rearrange the nodes while looping over it.
std::vector<Item> GetChildObjects(const Node& top) {
    std::vector<Node> nodes;
    AppendNodes(top, nodes);
    std::vector<Item> objects;
    for (const Node& node : nodes) {
        std::ranges::copy(node->Objects(), std::back_inserter(objects));
    }
    return objects;
}

// Objects lie within the bounds of their node, so a node that misses the rectangle rules out its
// whole subtree.
void AppendIntersecting(const Node& node, const QuadTreeRect& bounds, std::vector<Item>& results) {
    if (!node || !bounds.IntersectsWith(node->Bounds)) {
        return;
    }
    std::ranges::copy_if(node->Objects(), std::back_inserter(results),
                         [&](const Item& object) { return bounds.IntersectsWith(object->Bounds()); });
    for (const Node& child : node->Nodes()) {
        AppendIntersecting(child, bounds, results);
    }
}

void DrawEdge(QuadTreePoint from, QuadTreePoint to) {
    const auto onGround = [](QuadTreePoint point) {
        return Vector3(static_cast<float>(point.X), 0, static_cast<float>(point.Y));
    };
    DebugLines::DrawLine(onGround(from), onGround(to), Color::Red);
}

} // namespace

// Sets both directions of the link together. The way up is weak, so parent and child do not keep
// each other alive.
void QuadTreeNode::SetChild(Direction place, Ref<QuadTreeNode> child) {
    child->_parent = this;
    _nodes[static_cast<int>(place)] = std::move(child);
}

Ref<QuadTreeNode> QuadTreeNode::ChildContaining(const QuadTreeRect& bounds) const {
    // Quadrants share their edges, so an object without width on the middle line can fit two of
    // them; the first in the order NW, NE, SW, SE wins. A leaf has only null children and gives
    // null.
    const auto found =
        std::ranges::find_if(_nodes, [&](const Node& child) { return child && child->Bounds.Contains(bounds); });
    return found == _nodes.end() ? nullptr : *found;
}

QuadTreeIndex::QuadTreeIndex(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort, std::atomic<int>& nodeIds)
    : _sort(sort), _minLeafSize(minLeafSize), _maxObjectsPerLeaf(maxObjectsPerLeaf), _nodeIds(nodeIds) {
    // Written as a negation so that NaN is refused as well. File divides by both extents.
    if (!(minLeafSize.Width() > 0 && minLeafSize.Height() > 0)) {
        throw ArgumentException("The smallest leaf of a quad tree needs a width and a height.");
    }
}

Node QuadTreeIndex::MakeNode(const QuadTreeRect& bounds) const {
    // The counter is atomic because other trees, each with its own lock, may draw from it.
    return Make<QuadTreeNode>(_nodeIds++, bounds);
}

Node QuadTreeIndex::Root() const {
    const std::scoped_lock lock(_syncLock);
    return _root;
}

void QuadTreeIndex::Insert(const Item& quadObject) {
    const std::scoped_lock lock(_syncLock);
    CheckFinite(quadObject->Bounds());
    if (_objectToNodeLookup.contains(quadObject)) {
        throw ArgumentException("The object is already in the quad tree.");
    }
    // The number stays with the object when it moves, since refiling does not touch it. Removal
    // drops it, so an object inserted again goes to the end of the order.
    if (_sort && _objectSortOrder.try_emplace(quadObject, _objectSortId).second) {
        ++_objectSortId;
    }
    File(quadObject);
    quadObject->BoundsChanged().Add(this, &QuadTreeIndex::OnObjectBoundsChanged);
}

void QuadTreeIndex::Remove(const Item& quadObject) {
    const std::scoped_lock lock(_syncLock);
    _objectSortOrder.erase(quadObject);
    if (!_objectToNodeLookup.contains(quadObject)) {
        throw KeyNotFoundException("QuadObject not found in dictionary for removal");
    }
    quadObject->BoundsChanged().Remove(this, &QuadTreeIndex::OnObjectBoundsChanged);
    // The argument may be an element of the very list that it is taken from.
    CheckChildNodes(RemoveQuadObjectFromNode(Item(quadObject))->Parent());
}

std::vector<Item> QuadTreeIndex::Query(const QuadTreeRect& bounds) const {
    const std::scoped_lock lock(_syncLock);
    std::vector<Item> results;
    AppendIntersecting(_root, bounds, results);
    // Without sorting, the results come in tree order, a node's own objects before those of its
    // children.
    if (_sort) {
        std::ranges::sort(results, {}, [this](const Item& object) { return _objectSortOrder.at(object); });
    }
    return results;
}

int QuadTreeIndex::GetSortOrder(const Item& quadObject) const {
    const std::scoped_lock lock(_syncLock);
    const auto found = _objectSortOrder.find(quadObject);
    return found == _objectSortOrder.end() ? -1 : found->second;
}

int QuadTreeIndex::GetObjectCount() const {
    const std::scoped_lock lock(_syncLock);
    return static_cast<int>(_objectToNodeLookup.size());
}

int QuadTreeIndex::GetNodeCount() const {
    const std::scoped_lock lock(_syncLock);
    if (!_root) {
        return 0;
    }
    return _root->HasChildNodes() ? 1 + static_cast<int>(_root->Nodes().size()) : 1;
}

std::vector<Node> QuadTreeIndex::GetAllNodes() const {
    const std::scoped_lock lock(_syncLock);
    std::vector<Node> nodes;
    AppendNodes(_root, nodes);
    return nodes;
}

void QuadTreeIndex::Draw() const {
    // The list is a copy made under the lock, and drawing runs after its release. The references
    // keep the nodes alive even if the tree folds them meanwhile.
    for (const Node& node : GetAllNodes()) {
        const QuadTreeRect& bounds = node->Bounds;
        DrawEdge(bounds.TopLeft(), bounds.TopRight());
        DrawEdge(bounds.TopLeft(), bounds.BottomLeft());
        DrawEdge(bounds.BottomLeft(), bounds.BottomRight());
        DrawEdge(bounds.BottomRight(), bounds.TopRight());
    }
}

void QuadTreeIndex::File(const Item& quadObject) {
    const QuadTreeRect bounds = quadObject->Bounds();
    if (!_root) {
        // The first root spans equally many smallest leaves each way, which keeps their
        // proportions. With leaves of 10 by 10, an object of 25 by 8 needs 3 and 1, so the root is
        // 30 by 30. The 1.0 gives an object without extent a root of one leaf.
        const double leaves = std::max({std::ceil(bounds.Width() / _minLeafSize.Width()),
                                        std::ceil(bounds.Height() / _minLeafSize.Height()), 1.0});
        _root = MakeNode(
            QuadTreeRect(bounds.X(), bounds.Y(), _minLeafSize.Width() * leaves, _minLeafSize.Height() * leaves));
    }
    while (!_root->Bounds.Contains(bounds)) {
        ExpandRoot(bounds);
    }
    InsertNodeObject(_root, quadObject);
}

void QuadTreeIndex::ExpandRoot(const QuadTreeRect& newChildBounds) {
    const QuadTreeRect old = _root->Bounds;
    // These tell where the old root will lie in the new one. For a root from 0 to 10 each way and
    // an object at (25, 3), both are true: the root grows right and down to 20, then to 40, and
    // the old one becomes NW each time.
    const bool north = old.Y() < newChildBounds.Y();
    const bool west = old.X() < newChildBounds.X();
    const QuadTreeRect grown(west ? old.X() : old.X() - old.Width(), north ? old.Y() : old.Y() - old.Height(),
                             2 * old.Width(), 2 * old.Height());
    // Ends the doubling in File with an exception if the bounds overflow.
    CheckFinite(grown);
    const Node newRoot = MakeNode(grown);
    // All four quadrants are made first and the old root then replaces one, so that no place stays
    // empty. Half of the doubled bounds is the old root's size.
    SetupChildNodes(newRoot);
    if (north) {
        newRoot->SetChild(west ? Direction::NW : Direction::NE, _root);
    } else {
        newRoot->SetChild(west ? Direction::SW : Direction::SE, _root);
    }
    _root = newRoot;
}

void QuadTreeIndex::SetupChildNodes(const Node& node) const {
    const QuadTreeRect& bounds = node->Bounds;
    const QuadTreeSize half(bounds.Width() * 0.5, bounds.Height() * 0.5);
    // With a smallest leaf of 10, a node 20 wide can split but one 15 wide cannot. A node refused
    // here stays a leaf and may hold more than the maximum.
    if (half.Width() < _minLeafSize.Width() || half.Height() < _minLeafSize.Height()) {
        return;
    }
    const QuadTreePoint middle{bounds.X() + half.Width(), bounds.Y() + half.Height()};
    node->SetChild(Direction::NW, MakeNode(QuadTreeRect(bounds.TopLeft(), half)));
    node->SetChild(Direction::NE, MakeNode(QuadTreeRect({middle.X, bounds.Y()}, half)));
    node->SetChild(Direction::SW, MakeNode(QuadTreeRect({bounds.X(), middle.Y}, half)));
    node->SetChild(Direction::SE, MakeNode(QuadTreeRect(middle, half)));
}

void QuadTreeIndex::InsertNodeObject(const Node& node, const Item& quadObject) {
    if (!node->Bounds.Contains(quadObject->Bounds())) {
        throw Exception("This should not happen, child does not fit within node bounds");
    }
    // With a maximum of 4, the fifth object causes the split.
    if (!node->HasChildNodes() && std::ssize(node->Objects()) >= _maxObjectsPerLeaf) {
        SetupChildNodes(node);
        // Loops over a copy, because moving a resident down changes the node's list. Residents
        // that fit no single child stay here.
        for (const Item& resident : std::vector(node->Objects())) {
            if (const Node child = node->ChildContaining(resident->Bounds())) {
                RemoveQuadObjectFromNode(resident);
                InsertNodeObject(child, resident);
            }
        }
    }
    if (const Node child = node->ChildContaining(quadObject->Bounds())) {
        InsertNodeObject(child, quadObject);
    } else {
        AddQuadObjectToNode(node, quadObject);
    }
}

void QuadTreeIndex::AddQuadObjectToNode(const Node& node, const Item& quadObject) {
    node->_quadObjects.push_back(quadObject);
    _objectToNodeLookup[quadObject] = node;
}

// Returns the node because the lookup can no longer tell the caller where folding should begin.
Node QuadTreeIndex::RemoveQuadObjectFromNode(const Item& quadObject) {
    const Node node = _objectToNodeLookup.at(quadObject);
    _objectToNodeLookup.erase(quadObject);
    std::erase(node->_quadObjects, quadObject);
    return node;
}

void QuadTreeIndex::CheckChildNodes(Node node) {
    for (; node; node = node->Parent()) {
        const std::vector<Item> objects = GetChildObjects(node);
        // Ancestors hold at least as many objects, so the walk can stop here.
        if (std::ssize(objects) > _maxObjectsPerLeaf) {
            return;
        }
        for (const Item& object : objects) {
            RemoveQuadObjectFromNode(object);
            AddQuadObjectToNode(node, object);
        }
        for (Node& child : node->_nodes) {
            if (child) {
                // A detached child must not lead back into the tree through a reference held
                // elsewhere.
                std::exchange(child, nullptr)->_parent = nullptr;
            }
        }
    }
}

void QuadTreeIndex::OnObjectBoundsChanged(const Item& sender) {
    const std::scoped_lock lock(_syncLock);
    const auto stored = _objectToNodeLookup.find(sender);
    if (stored == _objectToNodeLookup.end()) {
        return;
    }
    // Copied out, since the removal below erases the entry that the iterator points to.
    const Node node = stored->second;
    // A leaf that still contains the object needs no change. A node with children files it again
    // even then, as it may now fit one of them.
    if (node->HasChildNodes() || !node->Bounds.Contains(sender->Bounds())) {
        // Checked before the removal, so that refused bounds leave the object where it was filed.
        CheckFinite(sender->Bounds());
        RemoveQuadObjectFromNode(sender);
        File(sender);
        // The parent is read after filing, because File may have put a new root above this node.
        CheckChildNodes(node->Parent());
    }
}

} // namespace Tessaro::Utils

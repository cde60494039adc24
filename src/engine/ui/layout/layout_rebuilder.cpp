/*
 * Collects the topmost rectangles of changed layouts and lays each out later in one go. Marking
 * climbs from a rectangle through parents that have a group, so that one rebuild covers the whole
 * chain. A rebuild measures from the children up and arranges from the parents down, first for
 * widths and then for heights. Marks raised meanwhile wait in the shared list for the next round.
 */
#include "engine/ui/layout/layout_rebuilder.h"

#include "engine/core/debug.h"
#include "engine/ui/layout/layout_group.h"

#include <algorithm>

namespace Velder::LayoutRebuilder {

namespace {

/// A layout changes sizes, which marks layouts again. Those that never settle are carried into the next frame.
constexpr int MaxRounds = 8;

std::vector<Weak<RectTransform>>& MarkedRoots() {
    static std::vector<Weak<RectTransform>> roots;
    return roots;
}

/// The components of a type that take part in a layout: those that run, or, for a layout of a hidden object, those
/// that will run once it shows.
template <class T>
std::vector<T*> EnabledOn(const Transform& transform, bool hidden = false) {
    std::vector<T*> found;
    // In a hidden layout, an object switched off itself contributes nothing, while one that is
    // hidden just by an ancestor takes part.
    if (hidden && !transform.Entity()->IsActiveSelf()) {
        return found;
    }
    for (Component* component : transform.Entity()->Components()) {
        if (T* match = dynamic_cast<T*>(component);
            match && (hidden ? component->IsEnabled() : component->IsActiveAndEnabled())) {
            found.push_back(match);
        }
    }
    return found;
}

bool HasGroup(const Transform& transform, bool hidden = false) {
    return !EnabledOn<LayoutGroup>(transform, hidden).empty();
}

void Measure(const Transform& transform, int axis, bool hidden) {
    // Descends only below a group, since without one the children's sizes don't feed into this
    // object's layout. Children go first because a group adds up their results.
    if (HasGroup(transform, hidden)) {
        for (const Ref<Transform>& child : transform.Children()) {
            Measure(*child, axis, hidden);
        }
    }
    for (ILayoutElement* element : EnabledOn<ILayoutElement>(transform, hidden)) {
        axis == 0 ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
    }
}

void Arrange(const Transform& transform, int axis, bool hidden) {
    // A group shares out the room that a fitter beside it has settled.
    std::vector<ILayoutController*> controllers = EnabledOn<ILayoutController>(transform, hidden);
    // Moves the controllers that aren't groups to the front and keeps the order within both parts.
    std::ranges::stable_partition(controllers,
                                  [](ILayoutController* each) { return !dynamic_cast<LayoutGroup*>(each); });
    for (ILayoutController* controller : controllers) {
        axis == 0 ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
    }
    // Children follow their parent because they share out the size that it has just given them.
    if (HasGroup(transform, hidden)) {
        for (const Ref<Transform>& child : transform.Children()) {
            Arrange(*child, axis, hidden);
        }
    }
}

void Rebuild(const RectTransform& root, bool hidden = false) {
    // Widths are measured and arranged before heights are measured: a grid, for one, counts its
    // rows from its final width.
    for (int axis = 0; axis < 2; ++axis) {
        Measure(root, axis, hidden);
        Arrange(root, axis, hidden);
    }
}

} // namespace

void MarkLayoutForRebuild(RectTransform& rect) {
    if (rect.IsDestroyed() || !rect.Entity()->IsActiveInHierarchy()) {
        return;
    }
    Ref<Transform> root = &rect;
    // For a label in a row inside a column this ends at the column. The first parent without a
    // group stops the climb.
    while (root->Parent() && HasGroup(*root->Parent())) {
        root = root->Parent();
    }
    const Weak<RectTransform> top = root.As<RectTransform>();
    // A root with no controller has nothing to run, and one already listed needn't run twice in a
    // round.
    if (!EnabledOn<ILayoutController>(*top).empty() && std::ranges::count(MarkedRoots(), top) == 0) {
        MarkedRoots().push_back(top);
    }
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
    // Also settles the marks that the rebuild raised, along with others that were already waiting.
    RebuildMarkedLayouts();
}

void ForceRebuildLayoutWhileHidden(RectTransform& rect) {
    Rebuild(rect, true);
}

void RebuildMarkedLayouts() {
    for (int round = 0; round < MaxRounds && !MarkedRoots().empty(); ++round) {
        // The list is swapped for an empty one before the loop, because a rebuild can add marks
        // and growing the list would invalidate the iteration.
        for (const Weak<RectTransform>& root : std::exchange(MarkedRoots(), {})) {
            // The references are weak, so a root destroyed since it was marked is skipped.
            if (root) {
                Debug::Guard([&] { Rebuild(*root); });
            }
        }
    }
}

} // namespace Velder::LayoutRebuilder

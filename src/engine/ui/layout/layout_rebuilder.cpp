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

template <class T>
std::vector<T*> EnabledOn(const Transform& transform) {
    std::vector<T*> found;
    for (Component* component : transform.Entity()->Components()) {
        if (T* match = dynamic_cast<T*>(component); match && component->IsActiveAndEnabled()) {
            found.push_back(match);
        }
    }
    return found;
}

bool HasGroup(const Transform& transform) {
    return !EnabledOn<LayoutGroup>(transform).empty();
}

void Measure(const Transform& transform, int axis) {
    if (HasGroup(transform)) {
        for (const Ref<Transform>& child : transform.Children()) {
            Measure(*child, axis);
        }
    }
    for (ILayoutElement* element : EnabledOn<ILayoutElement>(transform)) {
        axis == 0 ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
    }
}

void Arrange(const Transform& transform, int axis) {
    // A group shares out the room that a fitter beside it has settled.
    std::vector<ILayoutController*> controllers = EnabledOn<ILayoutController>(transform);
    std::ranges::stable_partition(controllers,
                                  [](ILayoutController* each) { return !dynamic_cast<LayoutGroup*>(each); });
    for (ILayoutController* controller : controllers) {
        axis == 0 ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
    }
    if (HasGroup(transform)) {
        for (const Ref<Transform>& child : transform.Children()) {
            Arrange(*child, axis);
        }
    }
}

void Rebuild(const RectTransform& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Measure(root, axis);
        Arrange(root, axis);
    }
}

} // namespace

void MarkLayoutForRebuild(RectTransform& rect) {
    if (rect.IsDestroyed() || !rect.Entity()->IsActiveInHierarchy()) {
        return;
    }
    Ref<Transform> root = &rect;
    while (root->Parent() && HasGroup(*root->Parent())) {
        root = root->Parent();
    }
    const Weak<RectTransform> top = root.As<RectTransform>();
    if (!EnabledOn<ILayoutController>(*top).empty() && std::ranges::count(MarkedRoots(), top) == 0) {
        MarkedRoots().push_back(top);
    }
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
    RebuildMarkedLayouts();
}

void RebuildMarkedLayouts() {
    for (int round = 0; round < MaxRounds && !MarkedRoots().empty(); ++round) {
        for (const Weak<RectTransform>& root : std::exchange(MarkedRoots(), {})) {
            if (root) {
                Debug::Guard([&] { Rebuild(*root); });
            }
        }
    }
}

} // namespace Velder::LayoutRebuilder

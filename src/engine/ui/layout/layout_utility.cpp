/*
 * Reduces the answers of several layout elements on one entity to a single size per question. The
 * three queries share one search and differ in the member function that they pass to it.
 */
#include "engine/ui/layout/layout_utility.h"

#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

namespace Velder::LayoutUtility {

namespace {

float Strongest(const RectTransform& rect, float (ILayoutElement::*size)(int) const, int axis) {
    // Pairs compare by priority first and by value second: (1, 50) beats (0, 200), and (0, 200)
    // beats (0, 120). If no element has an opinion, the result is the initial 0.
    std::pair best{std::numeric_limits<int>::min(), 0.f};
    for (const Component* component : rect.Entity()->Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component);
        if (element && component->IsActiveAndEnabled()) {
            // Dropping negative values before comparing lets a lower priority answer when a higher
            // one has no opinion.
            if (const float value = (element->*size)(axis); value >= 0) {
                best = std::max(best, {element->LayoutPriority(), value});
            }
        }
    }
    return best.second;
}

} // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return Strongest(rect, &ILayoutElement::MinSize, axis);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    // A minimum of 80 with a preferred size of 50 gives 80.
    return std::max(GetMinSize(rect, axis), Strongest(rect, &ILayoutElement::PreferredSize, axis));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return Strongest(rect, &ILayoutElement::FlexibleSize, axis);
}

} // namespace Velder::LayoutUtility

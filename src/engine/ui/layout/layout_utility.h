#pragma once

namespace Velder {
class RectTransform;
}

/// What the enabled layout elements of an entity ask for together. Axis 0 is horizontal.
namespace Velder::LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
/// Never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

} // namespace Velder::LayoutUtility

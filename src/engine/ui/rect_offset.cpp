/*
 * Reads edge distances from data, spreading a short form over opposite edges: [8, 4] gives 8 at
 * left and right, 4 at bottom and top.
 */
#include "engine/ui/rect_offset.h"

#include "engine/core/reflection/values.h"

namespace Velder {

void RectOffset::ReadData(const DataNode& node, LoadContext& context) {
    if (node.IsList() && node.children.size() > 2) {
        Vector4 edges;
        ReadValue(edges, node, context);
        *this = {edges.x, edges.y, edges.z, edges.w};
    } else {
        Vector2 sides;
        ReadValue(sides, node, context);
        *this = {sides.x, sides.y, sides.x, sides.y};
    }
}

} // namespace Velder

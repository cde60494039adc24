/*
 * Compares rectangles of cells by their inclusive edges and lists the cells that they cover.
 */
#include "game/match3/kit/grid/area.h"

#include <algorithm>

namespace Ondrel::GameCore {

bool area::IsItInclude(const area& subarea) const {
    return subarea.Left() >= Left() && subarea.Right() <= Right() && subarea.Down() >= Down() && subarea.Up() <= Up();
}

bool area::IsItIntersect(const area& subarea) const {
    // The overlap runs from the larger lower edge to the smaller upper one. Columns 0 to 2 meet an
    // area that starts at column 2, as 2 <= 2, but not one that starts at 3.
    return std::max(Left(), subarea.Left()) <= std::min(Right(), subarea.Right()) &&
           std::max(Down(), subarea.Down()) <= std::min(Up(), subarea.Up());
}

std::vector<int2> area::GetPoints() const {
    std::vector<int2> points;
    // A size of zero puts Right below Left, so no point is listed.
    for (int x = Left(); x <= Right(); ++x) {
        for (int y = Down(); y <= Up(); ++y) {
            points.push_back({x, y});
        }
    }
    return points;
}

std::string area::ToString() const {
    return "position:" + position.ToString() + " size:" + size.ToString();
}

} // namespace Ondrel::GameCore

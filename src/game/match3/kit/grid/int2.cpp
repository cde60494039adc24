/*
 * Converts a board coordinate from text or a data list, and to text or a vector on a chosen plane,
 * and measures distances between cells.
 */
#include "game/match3/kit/grid/int2.h"

#include "engine/core/reflection/values.h"
#include "engine/core/text/format.h"
#include "game/match3/kit/utils/text_utils.h"

#include <cstdlib>

namespace Ondrel::GameCore {

int2 int2::Parse(std::string_view raw) {
    // Spaces may follow the comma but not precede it; "(3, -4)" gives x 3 and y -4.
    const std::vector<std::string> groups = Utils::ParseGroups(raw, R"(\((-?\d+)\,\s*(-?\d+)\))", "int2", "(int,int)");
    return {Utils::RequireInt(groups[0]), Utils::RequireInt(groups[1])};
}

int int2::FourSideDistanceTo(int2 destination) const {
    return std::abs(destination.x - x) + std::abs(destination.y - y);
}

// A diagonal step covers both axes at once, so the longer axis decides: from (0, 0) to (3, -2)
// this gives 3, where FourSideDistanceTo gives 5.
int int2::EightSideDistanceTo(int2 destination) const {
    return std::max(std::abs(destination.x - x), std::abs(destination.y - y));
}

Velder::Vector3 int2::ToVector(Asix2 plane, bool inverse) const {
    // The swap comes before the choice of plane: (2, 5) on XZ gives (2, 0, 5), and with `inverse`
    // (5, 0, 2).
    const float a = static_cast<float>(inverse ? y : x);
    const float b = static_cast<float>(inverse ? x : y);
    switch (plane) {
    case Asix2::XY:
        return {a, b, 0};
    case Asix2::XZ:
        return {a, 0, b};
    case Asix2::YZ:
        return {0, a, b};
    }
    return {};
}

std::string int2::ToString() const {
    return Velder::Format("({0}, {1})", x, y);
}

void int2::ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
    std::vector<int> components;
    Velder::ReadValue(components, node, context);
    if (components.size() != 2) {
        node.Fail("A board coordinate is written as [x, y]");
    }
    x = components[0];
    y = components[1];
}

} // namespace Ondrel::GameCore

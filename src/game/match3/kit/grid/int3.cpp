/*
 * Converts a three-dimensional grid coordinate to and from text and to a float vector, and tests
 * it against a box.
 */
#include "game/match3/kit/grid/int3.h"

#include "engine/core/text/format.h"
#include "game/match3/kit/utils/text_utils.h"

namespace Ondrel::GameCore {

int3 int3::Parse(std::string_view raw) {
    // Each number may carry a minus, and spaces are taken only after a comma: "(1, -2,3)" gives 1,
    // -2 and 3.
    const std::vector<std::string> groups =
        Utils::ParseGroups(raw, R"(\((-?\d+)\,\s*(-?\d+)\,\s*(-?\d+)\))", "int3", "(int,int,int)");
    return {Utils::RequireInt(groups[0]), Utils::RequireInt(groups[1]), Utils::RequireInt(groups[2])};
}

bool int3::IsItHit(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z) const {
    return min_x <= x && x <= max_x && min_y <= y && y <= max_y && min_z <= z && z <= max_z;
}

Velder::Vector3 int3::ToVector() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

std::string int3::ToString() const {
    return Velder::Format("({0}, {1}, {2})", x, y, z);
}

} // namespace Ondrel::GameCore

#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The named sorting layers, back to front: Sky, Background, Default, Board, SlotBack, Chips, SlotFront, Foreground,
/// Effects, Overlay. A layer's id is its distance from Default, so a larger id draws later.
namespace Velder::SortingLayer {

inline constexpr int kDefault = 0;

std::optional<int> Find(std::string_view name);
/// The default layer for an unknown name.
int NameToId(std::string_view name);
/// Throws for an unknown name.
int Require(std::string_view name);
/// Empty for an unknown id.
std::string IdToName(int id);

} // namespace Velder::SortingLayer

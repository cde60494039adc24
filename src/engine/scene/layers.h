#pragma once

#include "engine/core/reflection/data_node.h"

#include <initializer_list>

namespace Velder {

/// The 32 layers. "Default" is 0, "Ignore Raycast" 2 and "UI" 5; `layers.txt` under an asset root names the others.
namespace Layers {

inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;

/// -1 for an unknown name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
/// A layer given by name or number; fails on any other node.
int Read(const DataNode& node);

} // namespace Layers

/// A set of layers. In data it is a name, a list of names, or `all`.
struct LayerMask {
    int bits = 0;

    static const LayerMask All;
    /// Unknown names are left out.
    static LayerMask Of(std::initializer_list<std::string_view> names);

    constexpr LayerMask(int bits = 0) : bits(bits) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < Layers::Count && (bits >> layer & 1); }
    bool operator==(const LayerMask&) const = default;

    void ReadData(const DataNode& node, LoadContext& context);
};

inline constexpr LayerMask LayerMask::All{~0};

} // namespace Velder

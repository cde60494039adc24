#pragma once

#include "engine/core/reflection/type.h"

namespace Velder {
class Renderer;
}

namespace Ondrel::GameCore {

/// Where a renderer stands in the drawing order. In data it is `{ layer: Chips, order: 2 }`.
struct SortingLayerAndOrder {
    static void Describe(Velder::TypeBuilder<SortingLayerAndOrder>& type);
    static SortingLayerAndOrder Of(const Velder::Renderer& renderer);

    std::string LayerName() const;
    void SetLayerName(const std::string& name);
    void ApplyTo(Velder::Renderer& renderer) const;

    int layerID = 0;
    int order = 0;
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::SortingLayerAndOrder;

/*
 * Carries a layer id and an order between renderers and data: Of takes both from a renderer,
 * ApplyTo writes both to one, and Describe exposes them under the keys of the data form.
 */
#include "game/match3/kit/values/sorting_layer_and_order.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/sorting_layer.h"

namespace Ondrel::GameCore {

void SortingLayerAndOrder::Describe(Velder::TypeBuilder<SortingLayerAndOrder>& type) {
    // Bound through the accessors, so data holds the layer's name while the struct keeps its id.
    type.Property("layer", &SortingLayerAndOrder::LayerName, &SortingLayerAndOrder::SetLayerName);
    type.Field("order", &SortingLayerAndOrder::order);
}

SortingLayerAndOrder SortingLayerAndOrder::Of(const Velder::Renderer& renderer) {
    return {renderer.sortingLayerId, renderer.sortingOrder};
}

std::string SortingLayerAndOrder::LayerName() const {
    return Velder::SortingLayer::IdToName(layerID);
}

void SortingLayerAndOrder::SetLayerName(const std::string& name) {
    layerID = Velder::SortingLayer::Require(name);
}

void SortingLayerAndOrder::ApplyTo(Velder::Renderer& renderer) const {
    renderer.sortingLayerId = layerID;
    renderer.sortingOrder = order;
}

} // namespace Ondrel::GameCore

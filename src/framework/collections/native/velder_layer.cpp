#include "framework/collections/native/velder_layer.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::Utils {

void VelderLayer::Describe(Velder::TypeBuilder<VelderLayer>& type) {
    type.Property("LayerIndex", &VelderLayer::LayerIndex, &VelderLayer::Set);
}

void VelderLayer::Set(int layerIndex) {
    if (layerIndex >= 1 && layerIndex <= 31) {
        _layerIndex = layerIndex;
    }
}

} // namespace Tessaro::Utils

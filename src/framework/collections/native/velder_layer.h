#pragma once

#include "engine/core/reflection/type.h"

namespace Tessaro::Utils {

/// One of the engine's layers, as a field of a component.
class VelderLayer {
public:
    static void Describe(Velder::TypeBuilder<VelderLayer>& type);

    int LayerIndex() const { return _layerIndex; }
    /// Ignores an index outside 1 to 31.
    void Set(int layerIndex);
    int Mask() const { return 1 << _layerIndex; }

private:
    int _layerIndex = 0;
};

} // namespace Tessaro::Utils

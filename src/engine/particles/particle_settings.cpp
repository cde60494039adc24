/*
 * Loads a particle range through a Vector2, with x as the minimum and y as the maximum.
 */
#include "engine/particles/particle_settings.h"

#include "engine/core/reflection/values.h"

namespace Velder {

void ParticleRange::ReadData(const DataNode& node, LoadContext& context) {
    Vector2 limits;
    ReadValue(limits, node, context);
    min = limits.x;
    max = limits.y;
}

} // namespace Velder

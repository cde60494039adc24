#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <vector>

namespace Velder {

class LoadContext;
class Sprite;
struct DataNode;

/// A value that each particle draws for itself. In data it is one number or `[min, max]`.
struct ParticleRange {
    ParticleRange(float value = 0) : min(value), max(value) {}

    void ReadData(const DataNode& node, LoadContext& context);

    float min;
    float max;
};

/// `Circle` and `Box` are filled. A `Ring` sends particles outwards, and a `Sphere` does so in three dimensions.
enum class ParticleShape { Circle, Ring, Box, Sphere };
/// `Local` particles move with their system; `World` ones stay where they were born.
enum class ParticleSpace { Local, World };
/// Whether the scales of the ancestors count, or the system's own alone.
enum class ParticleScaling { Hierarchy, Local };

/// What a particle system emits. Lengths are in its own units, times in seconds, angles in degrees.
struct ParticleSettings {
    /// Of emission, or of one cycle of it.
    float duration = 1;
    bool loop = false;
    /// Plays each time it is enabled.
    bool autoPlay = true;
    /// Starts as if it had run for a lifetime.
    bool prewarm = false;
    bool unscaledTime = false;
    bool destroyWhenDone = false;
    float delay = 0;

    bool emitting = true;
    /// Particles at the start of each cycle, in each second, and for each unit that the system travels.
    int burst = 0;
    float rate = 0;
    float rateOverDistance = 0;
    int maxParticles = 500;

    ParticleShape shape = ParticleShape::Circle;
    float radius = 0;
    Vector3 box;
    /// From +x towards +y, and the width of the fan around it.
    float direction = 90;
    float spread = 360;
    ParticleSpace space = ParticleSpace::Local;
    ParticleScaling scaling = ParticleScaling::Hierarchy;

    ParticleRange lifetime = 1;
    ParticleRange speed;
    /// The width; the height follows the sprite.
    ParticleRange size = 1;
    ParticleRange rotation;
    ParticleRange spin;
    /// Flips a second, as of a scrap of paper.
    ParticleRange flutter;
    /// The start colour, multiplied by one of `colors`.
    Color color = Color::White;
    std::vector<Color> colors;
    /// Without one, the material's main texture shows.
    Ref<Sprite> sprite;

    /// Downward acceleration.
    float gravity = 0;
    /// How quickly the speed dies away, per second.
    float drag = 0;
    /// Turns the sprite's +x along the velocity.
    bool alignToVelocity = false;
    /// Factors over the life, from 0 to 1. In data they are values at even steps.
    std::vector<float> sizeOverLife;
    std::vector<float> alphaOverLife = {1, 1, 0};
};

} // namespace Velder

#pragma once

#include "engine/particles/particle_settings.h"
#include "engine/render/renderers/renderer.h"

namespace Velder {

/// In the space that its system simulates in.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    /// At 0 it is removed.
    float remainingLifetime = 0;
    float startLifetime = 0;
    float size = 1;
    float rotation = 0;
    float spin = 0;
    float flutter = 0;
    Color color;
};

/// Emits and moves sprites that face the camera, and is its own renderer. It never draws on the engine's random
/// generator.
class ParticleSystem final : public Renderer, public ParticleSettings {
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// These three also reach the systems below it. A system that is emitting goes on as it was.
    void Play();
    /// The particles live on.
    void Stop();
    void Clear();
    /// While it emits or has particles.
    bool IsPlaying() const { return _isEmitting || !_particles.empty(); }
    void Emit(int count);

    /// For the next `Play`.
    void SetRandomSeed(std::uint32_t seed) { _seed = seed; }
    /// `gravity` as a multiple of the Earth's, in metres.
    void SetGravityModifier(float modifier) { gravity = modifier * 9.81f; }
    /// To read and to change.
    std::vector<Particle>& Particles() { return _particles; }

    Bounds WorldBounds() const override;
    void Draw(DrawList& list, Paint paint) override;

    /// For the engine: moves on by one frame.
    void Animate();

private:
    void OnEnable() override;
    void OnDisable() override;

    void Begin();
    void Simulate(float step);
    void EmitOverTime(float step);
    void EmitOverDistance();
    void Spawn(Vector3 worldOffset);
    void Launch(Particle& particle);
    float Pick(ParticleRange range);
    float Pick(float min, float max);
    Matrix4 EmitterToWorld() const;
    Matrix4 SimulationToWorld() const;
    float WorldScale() const;

    std::vector<Particle> _particles;
    Geometry _geometry;
    std::optional<std::uint32_t> _seed;
    std::uint64_t _randomState = InstanceId();
    std::optional<Vector3> _lastPosition;
    /// Negative during the delay.
    float _time = 0;
    /// The fraction of a particle that is due.
    float _owed = 0;
    bool _isEmitting = false;
    bool _burstIsDue = false;
};

} // namespace Velder

/*
 * Emits particles, moves them on and draws them as quads turned towards the camera. Animate first
 * has Simulate age and move the living ones and, through EmitOverTime, add new ones;
 * EmitOverDistance then adds those earned by the emitter's own travel. Both kinds of emission
 * share the fraction in _owed and end in Spawn, which holds the cap and draws the starting values
 * through Pick. Particles are kept in emitter or world space, and SimulationToWorld brings them to
 * the world for WorldBounds and Draw.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/phase_list.h"

#include <algorithm>
#include <cmath>

namespace Velder {
namespace {

// The steps lie evenly over a life from 0 to 1. Steps 0, 1, 0 at life 0.75 give position 1.5,
// halfway from the second to the third, so 0.5. Holding the index to the last pair lets life 1
// reach the final step without reading past it.
float FactorAt(const std::vector<float>& steps, float life) {
    if (steps.size() < 2) {
        return steps.empty() ? 1 : steps.front();
    }
    const float position = Maths::Clamp01(life) * (steps.size() - 1);
    const std::size_t index = std::min(static_cast<std::size_t>(position), steps.size() - 2);
    return Maths::Lerp(steps[index], steps[index + 1], position - index);
}

Vector3 Heading(float degrees) {
    return {std::cos(degrees * Maths::DegToRad), std::sin(degrees * Maths::DegToRad)};
}

} // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration);
    type.Field("loop", &ParticleSystem::loop);
    type.Field("autoPlay", &ParticleSystem::autoPlay);
    type.Field("prewarm", &ParticleSystem::prewarm);
    type.Field("unscaledTime", &ParticleSystem::unscaledTime);
    type.Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    type.Field("delay", &ParticleSystem::delay);
    type.Field("emitting", &ParticleSystem::emitting);
    type.Field("burst", &ParticleSystem::burst);
    type.Field("rate", &ParticleSystem::rate);
    type.Field("rateOverDistance", &ParticleSystem::rateOverDistance);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("box", &ParticleSystem::box);
    type.Field("direction", &ParticleSystem::direction);
    type.Field("spread", &ParticleSystem::spread);
    type.Field("space", &ParticleSystem::space);
    type.Field("scaling", &ParticleSystem::scaling);
    type.Field("lifetime", &ParticleSystem::lifetime);
    type.Field("speed", &ParticleSystem::speed);
    type.Field("size", &ParticleSystem::size);
    type.Field("rotation", &ParticleSystem::rotation);
    type.Field("spin", &ParticleSystem::spin);
    type.Field("flutter", &ParticleSystem::flutter);
    type.Field("color", &ParticleSystem::color);
    type.Field("colors", &ParticleSystem::colors);
    type.Field("sprite", &ParticleSystem::sprite);
    type.Field("gravity", &ParticleSystem::gravity);
    type.Field("drag", &ParticleSystem::drag);
    type.Field("alignToVelocity", &ParticleSystem::alignToVelocity);
    type.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    type.Field("alphaOverLife", &ParticleSystem::alphaOverLife);
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Stop", &ParticleSystem::Stop);
    type.Method("Emit", &ParticleSystem::Emit);
}
VELDER_REGISTER(ParticleSystem);

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->Begin();
    }
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(true)) {
        system->_isEmitting = false;
    }
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(true)) {
        system->_particles.clear();
    }
}

// The count is cut to the cap first, so that a huge one does not loop through calls that Spawn
// would refuse.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < std::min(count, maxParticles); ++i) {
        Spawn({});
    }
}

void ParticleSystem::Begin() {
    if (std::exchange(_isEmitting, true)) {
        return;
    }
    // A set seed restarts the sequence here, so that a run can be repeated; without one the
    // sequence just goes on.
    _randomState = _seed ? *_seed : _randomState;
    _time = -delay;
    _owed = 0;
    _burstIsDue = true;
    // Forgetting the position keeps a move made while idle from earning particles, and lets
    // Animate prewarm again.
    _lastPosition.reset();
}

void ParticleSystem::Animate() {
    if (!IsPlaying()) {
        return;
    }
    // Emission waits for this phase, so that whoever made the system has placed and tinted it by then.
    if (prewarm && !_lastPosition) {
        constexpr float warmingStep = 0.05f;
        // Happens once per beginning, since EmitOverDistance sets _lastPosition right after. A
        // longest lifetime of 2 seconds takes about 40 steps. They move the clock too, so they
        // also use up the delay.
        for (float warmed = 0; warmed < lifetime.max; warmed += warmingStep) {
            Simulate(warmingStep);
        }
    }
    Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    EmitOverDistance();
    if (destroyWhenDone && !IsPlaying()) {
        Destroy(Entity());
    }
}

void ParticleSystem::Simulate(float step) {
    // Gravity must be in the units of the simulation: scaled for world particles, turned into the
    // emitter's axes for the others.
    const Vector3 fall = space == ParticleSpace::World ? Vector3::Down * WorldScale()
                                                       : GetTransform()->InverseTransformDirection(Vector3::Down);
    // Exponential decay makes drag independent of the frame rate: at drag 1, two steps of 0.05
    // keep as much speed as one of 0.1, about 0.905.
    const float keptSpeed = std::exp(-drag * step);
    for (Particle& particle : _particles) {
        particle.remainingLifetime -= step;
        particle.velocity = (particle.velocity + fall * (gravity * step)) * keptSpeed;
        particle.position += particle.velocity * step;
        particle.rotation += particle.spin * step;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
    // Comes after the moving, so that new particles stay where they were born until the next step.
    if (_isEmitting) {
        EmitOverTime(step);
    }
}

void ParticleSystem::EmitOverTime(float step) {
    // Time within the delay earns nothing: a step from -0.02 to 0.03 counts as 0.03 seconds.
    const float from = std::max(_time, 0.f);
    _time += step;
    if (_time < 0) {
        return;
    }
    const int bursting = std::exchange(_burstIsDue, false) ? burst : 0;
    if (emitting) {
        // Without a loop, time past the end earns nothing: from 0.95 to 1.05 at duration 1 counts
        // as 0.05. A loop counts it all, as the surplus belongs to the next round.
        _owed += rate * ((loop ? _time : std::min(_time, duration)) - from);
        // The small allowance makes up for sums that rounding leaves just short of a whole. At
        // rate 10 and steps of 0.05, half a particle is owed after one step and one is due after
        // two.
        const int due = Maths::FloorToInt(_owed + 1e-4f);
        _owed -= due;
        Emit(bursting + due);
    }
    if (_time >= duration) {
        // A loop keeps its rhythm: 1.05 at duration 1 goes on from 0.05.
        _time = duration > 0 ? Maths::Repeat(_time, duration) : 0;
        _isEmitting = loop;
        _burstIsDue = loop;
    }
}

void ParticleSystem::EmitOverDistance() {
    const Vector3 position = GetTransform()->Position();
    const Vector3 back = _lastPosition.value_or(position) - position;
    // Updated even when nothing is emitted, so that this stretch is not made up for later.
    _lastPosition = position;
    if (!_isEmitting || !emitting || rateOverDistance <= 0 || WorldScale() <= 0) {
        return;
    }
    // Travel counts in the emitter's own units: at scale 2, a distance of 4 counts as 2.
    _owed += rateOverDistance * back.Magnitude() / WorldScale();
    const int due = Maths::FloorToInt(_owed);
    _owed -= due;
    for (int i = 0; i < std::min(due, maxParticles); ++i) {
        // Spreads them over the way just covered: four start at 0, 1/4, 1/2 and 3/4 of the way
        // back.
        Spawn(back * (static_cast<float>(i) / due));
    }
}

// At the cap the new particle is dropped and no old one makes room. The order of the picks is part
// of what a seed reproduces, so changing it changes seeded effects. The offset matters only in
// world space, where a particle is converted at birth and no longer follows the emitter.
void ParticleSystem::Spawn(Vector3 worldOffset) {
    if (std::ssize(_particles) >= maxParticles) {
        return;
    }
    Particle& particle = _particles.emplace_back();
    particle.startLifetime = particle.remainingLifetime = Pick(lifetime);
    particle.size = Pick(size);
    particle.rotation = Pick(rotation);
    particle.spin = Pick(spin);
    particle.flutter = Pick(flutter);
    particle.color = color;
    if (!colors.empty()) {
        // With three colours, a pick of 2.4 takes the last. The remainder keeps the index inside
        // the list even if a pick equals its size.
        particle.color = color * colors[static_cast<std::size_t>(Pick(0, colors.size())) % colors.size()];
    }
    Launch(particle);
    if (space == ParticleSpace::World) {
        const Matrix4 toWorld = EmitterToWorld();
        particle.position = toWorld.TransformPoint(particle.position) + worldOffset;
        particle.velocity = toWorld.TransformVector(particle.velocity);
    }
}

void ParticleSystem::Launch(Particle& particle) {
    Vector3 heading = Heading(direction + Pick(-spread / 2, spread / 2));
    switch (shape) {
    case ParticleShape::Circle:
        // The square root spreads particles evenly over the area: a pick of 0.25 lands at half the
        // radius, within which a quarter of the disc lies.
        particle.position = Heading(Pick(0, 360)) * (radius * std::sqrt(Pick(0, 1)));
        break;
    case ParticleShape::Ring:
        // The heading gives both place and direction, so a spread below 360 fills just an arc.
        particle.position = heading * radius;
        break;
    case ParticleShape::Box:
        particle.position = box * Vector3{Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f)};
        break;
    case ParticleShape::Sphere: {
        const float depth = Pick(-1, 1);
        // The root keeps the heading at length 1 whatever its depth. The cube root below does for
        // volume what the square root does for area: a pick of 0.125 lands at half the radius.
        heading = Vector3(heading.XY() * std::sqrt(1 - depth * depth), depth);
        particle.position = heading * (radius * std::cbrt(Pick(0, 1)));
        break;
    }
    }
    particle.velocity = heading * Pick(speed);
}

float ParticleSystem::Pick(ParticleRange range) {
    return Pick(range.min, range.max);
}

float ParticleSystem::Pick(float min, float max) {
    // Scrambling a counter keeps neighbouring seeds apart.
    std::uint64_t bits = _randomState += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 32) * 0xD6E8FEB86659FD93;
    bits = (bits ^ bits >> 32) * 0xD6E8FEB86659FD93;
    // The top 24 bits, as many as a float holds exactly, make a fraction from 0 to just below 1.
    return Maths::LerpUnclamped(min, max, static_cast<float>(bits >> 40) / (1 << 24));
}

Matrix4 ParticleSystem::EmitterToWorld() const {
    const Transform& transform = *GetTransform();
    // Under a parent of scale 2, an own scale of 0.5 gives 1 with the hierarchy and 0.5 without.
    return scaling == ParticleScaling::Hierarchy
               ? transform.LocalToWorld()
               : Matrix4::TRS(transform.Position(), transform.Rotation(), transform.LocalScale());
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return space == ParticleSpace::Local ? EmitterToWorld() : Matrix4();
}

float ParticleSystem::WorldScale() const {
    // The length of the up axis stands for the whole scale, so under uneven scaling the other axes
    // have no say.
    return EmitterToWorld().TransformVector(Vector3::Up).Magnitude();
}

Bounds ParticleSystem::WorldBounds() const {
    const Matrix4 toWorld = SimulationToWorld();
    const float scale = WorldScale();
    Bounds bounds{GetTransform()->Position(), {}};
    for (const Particle& particle : _particles) {
        bounds.Encapsulate(Bounds{toWorld.TransformPoint(particle.position), Vector3::One * (particle.size * scale)});
    }
    return bounds;
}

void ParticleSystem::Draw(DrawList& list, Paint paint) {
    if (_particles.empty()) {
        return;
    }
    const Quaternion view = list.IsOverlay() ? Quaternion() : list.TargetCamera()->GetTransform()->Rotation();
    const Vector3 viewRight = view * Vector3::Right;
    const Vector3 viewUp = view * Vector3::Up;
    const Matrix4 toWorld = SimulationToWorld();
    const float scale = WorldScale();
    const Rect uv = sprite ? sprite->Uv() : Rect{0, 0, 1, 1};
    const float aspect = sprite ? sprite->PixelSize().y / sprite->PixelSize().x : 1;

    _geometry.Clear();
    for (const Particle& particle : _particles) {
        // Also keeps a particle born with lifetime 0 from dividing by zero below.
        if (particle.remainingLifetime <= 0) {
            continue;
        }
        const float age = particle.startLifetime - particle.remainingLifetime;
        const float life = age / particle.startLifetime;
        float angle = particle.rotation;
        if (alignToVelocity) {
            const Vector3 velocity = toWorld.TransformVector(particle.velocity);
            angle += std::atan2(Vector3::Dot(velocity, viewUp), Vector3::Dot(velocity, viewRight)) * Maths::RadToDeg;
        }
        const Vector3 half = Heading(angle) * (particle.size * FactorAt(sizeOverLife, life) * scale / 2);
        const Vector3 right = viewRight * half.x + viewUp * half.y;
        // This is the right side turned by 90 degrees and stretched by the aspect, so size means
        // width. The cosine tilts the quad: at flutter 1 it is edge-on after half a second and
        // flipped after one.
        const Vector3 up =
            (viewUp * half.x - viewRight * half.y) * (aspect * std::cos(age * particle.flutter * Maths::Pi));
        const Vector3 center = toWorld.TransformPoint(particle.position);
        const Color tint = particle.color.WithAlpha(particle.color.a * FactorAt(alphaOverLife, life));
        _geometry.AddQuad({center - right - up, tint, uv.Min()}, {center - right + up, tint, {uv.x, uv.YMax()}},
                          {center + right + up, tint, uv.Max()}, {center + right - up, tint, {uv.XMax(), uv.y}});
    }
    paint.texture = sprite ? sprite->GetTexture() : nullptr;
    list.Add(_geometry, Matrix4(), paint);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    PhaseList<ParticleSystem, FramePhase::Layout, &ParticleSystem::Animate>::Add(*this);
    if (autoPlay) {
        Begin();
    }
}

// Dropping the flag lets Begin start afresh at the next enabling; with the list empty too, Animate
// returns at once.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _isEmitting = false;
    _particles.clear();
}

} // namespace Velder

#pragma once

#include "framework/ui/animation/effects/effect.h"
#include "framework/ui/animation/effects/step_monitor.h"

#include <memory>
#include <optional>

namespace Velder {
class Animator;
}

namespace Tessaro::GUIAnimation {

using EntityList = std::vector<Velder::Ref<Velder::VelderEntity>>;

/// Switches its target's entity on or off when it fires, and back when the animation resets. By default it acts
/// once in its whole life.
class VelderEntityEnablerEffect final : public TriggerEffect {
public:
    static void Describe(Velder::TypeBuilder<VelderEntityEnablerEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        bool WasEnabled = false;
    };

    void DoAction() override;
    void OnReset() override;
    void SetOrCreateDefaultValues() override { StartValue = EndValue = true; }
    void SaveValuesAt(float) override {}
    void OnRemoved() override {}
    void Invert(bool invertTime) override;
    void Copy(Step& other) override;
    void CopyActionValues(Effect& other) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }

    bool StartValue = true;
    bool EndValue = true;

private:
    bool _disableAfterPlay = true;
    bool _hasBeenPlayed = false;
};

/// The trigger effects that act and keep no values of their target.
class ActionEffect : public TriggerEffect {
public:
    void SetOrCreateDefaultValues() override {}
    void SaveValuesAt(float) override {}
    void OnRemoved() override {}
    void Copy(Step& other) override;
};

/// Puts copies of particle templates under its target and starts them.
class ParticleSpawnerEffect final : public ActionEffect {
public:
    /// Makes the copies of all spawner effects.
    class ISpawner {
    public:
        virtual ~ISpawner() = default;
        virtual Velder::Ref<Velder::VelderEntity> Spawn(const Velder::Ref<Velder::VelderEntity>& prefab) = 0;
    };

    static constexpr const char* kDefaultLayer = "UI";
    static constexpr const char* kOnAnimationTriggeredMessage = "OnAnimationTriggered";

    static void Describe(Velder::TypeBuilder<ParticleSpawnerEffect>& type);
    /// None goes back to plain copies.
    static void SetSpawner(const Velder::Ref<ISpawner>& spawner);

    /// "UI" when none is named, which it then keeps.
    const std::string& Layer();
    void SetLayer(const std::string& layer) { _layer = layer; }
    std::vector<Velder::Ref<Velder::VelderEntity>>& ParticlesPrefabs() { return *_particlesPrefabs; }

    void DoAction() override;
    void CopyActionValues(Effect& other) override;

private:
    EntityList PrefabList() const { return *_particlesPrefabs; }
    void SetPrefabList(EntityList list) { *_particlesPrefabs = std::move(list); }

    std::string _layer = kDefaultLayer;
    bool _keepScale = true;
    /// An effect that takes another's settings shares that one's list from then on.
    std::shared_ptr<EntityList> _particlesPrefabs = std::make_shared<EntityList>();
};

/// Starts or stops the first particle system on or below each of its entities.
class ParticleEffect : public ActionEffect {
public:
    std::vector<Velder::Ref<Velder::VelderEntity>>& Particles() { return *_particles; }
    void CopyActionValues(Effect& other) override;

protected:
    EntityList ParticleList() const { return *_particles; }
    void SetParticleList(EntityList list) { *_particles = std::move(list); }
    void ForEachSystem(bool play);

    /// Shared with the effect whose settings it took.
    std::shared_ptr<EntityList> _particles = std::make_shared<EntityList>();
};

class ParticlePlayerEffect final : public ParticleEffect {
public:
    static void Describe(Velder::TypeBuilder<ParticlePlayerEffect>& type);
    void DoAction() override;
};

class ParticleStopperEffect final : public ParticleEffect {
public:
    static void Describe(Velder::TypeBuilder<ParticleStopperEffect>& type);
    void DoAction() override;
    /// There is nothing to save; it says so.
    void SaveValuesAt(float) override;
};

/// Sends a named message up from its target's entity, to every component of it and of its ancestors that has it.
class CallbackEffect final : public ActionEffect {
public:
    static void Describe(Velder::TypeBuilder<CallbackEffect>& type);

    void DoAction() override;
    void CopyActionValues(Effect& other) override;

    std::string Method = "OnEvent";
    /// Sent as the message's text; an empty one sends none.
    std::string Parameters = "OnEvent";
};

/// Starts a state of the first animator on or below its target.
class AnimatorEffect final : public ActionEffect {
public:
    static void Describe(Velder::TypeBuilder<AnimatorEffect>& type);

    /// "Animator", and the clip that plays the state while it does.
    const std::string& StepName() override;
    /// The length of that clip.
    float GetFixedDuration() override;
    void DoAction() override;
    void CopyActionValues(Effect& other) override;

    std::string StateName = "Main";

private:
    Velder::Ref<Velder::Animator> FindAnimator() const;
    /// The name and length of the clip that the animator plays, when that clip is named `StateName`.
    std::optional<std::pair<std::string, float>> PlayingClip() const;
};

} // namespace Tessaro::GUIAnimation

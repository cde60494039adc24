#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <cstdint>
#include <vector>

class FlyingReward;
class IParticlesReceiver;

namespace Velder {
class Transform;
class TweenAnimation;
class VelderEntity;
}

/// Flies copies of a picture along arcs. One is added for each flight, and removes itself afterwards.
class ResourceParticleAnimation final : public Velder::VelderBehaviour {
public:
    static constexpr const char* kLayerCamera = "GUILevel1";
    static constexpr const char* kGoldTrail = "Particles/PFX_Trail_Gold";
    static constexpr const char* kBurstParticle = "Particles/PFX_Burst_02";

    static Velder::Ref<Velder::VelderEntity> CreateTrailParticle(const Velder::Ref<Velder::Transform>& parent,
                                                                 float maxTimeDestroying, float maxTimeMovement,
                                                                 Velder::Vector3 startPosition,
                                                                 const std::vector<Velder::Vector3>& path);
    static Velder::Ref<Velder::VelderEntity> CreateExplosionMatch3Booster(const Velder::Ref<Velder::Transform>& parent);

    /// Launches the copies evenly over `maxTime`, which is also how long each flies.
    void Init(const Velder::Ref<Velder::VelderEntity>& target, Velder::Vector3 startPoint,
              const Velder::Ref<Velder::VelderEntity>& templateToInstantiate, int numInstances, float maxTime,
              bool showTrail);
    /// Has the counter that the copies of `Init` fly to hold `amount` back until they land, each counting its share
    /// as it does. Nothing is held back without copies to fly. The reward that it returns tells how many are still on
    /// their way; it is empty when nothing is held back.
    Velder::Ref<FlyingReward> RepayOnLanding(const Velder::Ref<IParticlesReceiver>& counter, std::int64_t amount);
    /// The pictures may belong to another canvas than `parent`, at whose origin their copies end.
    void InitParticlesBoosters(const std::vector<Velder::Ref<Velder::VelderEntity>>& instances,
                               const Velder::Ref<Velder::Transform>& parent, float maxTime);
    /// Calls back after the last has burst, or at once for a count below 1.
    void InitStarParticle(Velder::Callback<> callbackEnd, const Velder::Ref<Velder::VelderEntity>& star,
                          Velder::Vector3 endPosition, const Velder::Ref<Velder::TweenAnimation>& scaleAnimation,
                          const Velder::Ref<Velder::TweenAnimation>& moveAnimation, int count);

private:
    static void CreateTrailInChildren(const Velder::Ref<Velder::Transform>& parent);

    void OnDisable() override;
    /// Launches the copies one after another, each frame's time counted towards the next.
    Velder::Routine Launch();
    void LaunchInstance();
    void Finish(const Velder::Ref<Velder::VelderEntity>& instance);
    Velder::Routine FlyBoosters(std::vector<Velder::Vector3> screenPositions, Velder::Ref<Velder::Transform> parent);
    void FinishPopupParticles();
    Velder::Routine ThrowStars(Velder::Vector3 endPosition, Velder::Ref<Velder::TweenAnimation> scaleAnimation,
                               Velder::Ref<Velder::TweenAnimation> moveAnimation, int count);
    void OnFinishStar(const Velder::Ref<Velder::VelderEntity>& star, bool lastStar);
    Velder::Routine EndThrowAfterBurst();
    void EndThrow();

    float _timeBetweenInstances = 0;
    float _deltaTime = 0;
    float _maxTime = 0;
    Velder::Ref<Velder::VelderEntity> _templateToInstantiate;
    std::vector<Velder::Ref<Velder::VelderEntity>> _templatesInstantiated;
    Velder::Ref<Velder::VelderEntity> _target;
    Velder::Vector3 _startPosition;
    int _numInstancesMax = 0;
    int _numCurrentInstances = 0;
    bool _finish = false;
    bool _started = false;
    bool _showTrail = false;
    bool _isThrowing = false;
    Velder::Callback<> _callbackEnd;
    /// What the copies of a resource flight repay their counter as they land; they keep it after this has ended.
    Velder::Ref<FlyingReward> _reward;
};

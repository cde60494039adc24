#pragma once

#include "engine/scene/velder_behaviour.h"

#include <map>

class DragonTypeModel;
class PlayerManager;

namespace Velder {
class Image;
class Material;
class Sprite;
} // namespace Velder

/// One portrait that fades in, drifts and fades out.
class BreedingPortraitParticle final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BreedingPortraitParticle>& type);

    /// Starts one cycle. Without `grey` the portrait is in colour.
    void Init(const Velder::Ref<Velder::Material>& grey, const Velder::Ref<Velder::Sprite>& icon, float delayTime,
              float maxTime);

    /// At the end of each cycle.
    Velder::Callback<const Velder::Ref<BreedingPortraitParticle>&> OnRefreshParticle;

private:
    Velder::Vector3 _offsetMovement;
    Velder::Ref<Velder::Image> _icon;
};

/// Floats portraits of the possible children while a breeding runs.
class BreedingPortraitParticles final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BreedingPortraitParticles>& type);

    void Init();
    void InitBreedingParticles(std::vector<Velder::Ref<DragonTypeModel>> outcomes,
                               const Velder::Ref<PlayerManager>& playerManager);
    void StopParticles();

private:
    void CreateParticle(int number, int count, int outcomes);
    void Prepare(const Velder::Ref<BreedingPortraitParticle>& particle);

    Velder::Ref<BreedingPortraitParticle> _particlePrefab;
    /// Each cycle starts at its height and depth.
    Velder::Ref<Velder::Transform> _dummyPoint;
    float _offsetMax = 0;
    float _minDelayTime = 0;
    float _maxDelayTime = 0;
    float _minTimeParticle = 0;
    float _maxTimeParticle = 0;
    Velder::Ref<Velder::Material> _materialGrey;
    float _maxParticleToCreate = 0;

    std::vector<Velder::Ref<BreedingPortraitParticle>> _particles;
    std::vector<int> _ids;
    std::map<int, Velder::Ref<Velder::Sprite>> _sprites;
    Velder::Ref<Velder::Material> _greyCopy;
    int _createdCount = 0;
    Velder::Weak<PlayerManager> _playerManager;
};

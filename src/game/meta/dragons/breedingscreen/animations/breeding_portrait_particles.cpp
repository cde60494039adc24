#include "game/meta/dragons/breedingscreen/animations/breeding_portrait_particles.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/random/random_utils.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"

#include <algorithm>
#include <cmath>

using namespace Velder;

VELDER_REGISTER(BreedingPortraitParticle);
VELDER_REGISTER(BreedingPortraitParticles);

namespace {

/// Shares of a cycle's duration that the portrait takes to fade in, and at which it starts to fade out.
constexpr float kFadeShare = 0.3f;
constexpr float kFadeOutStart = 0.7f;

} // namespace

void BreedingPortraitParticle::Describe(TypeBuilder<BreedingPortraitParticle>& type) {
    type.Field("_offsetMovement", &BreedingPortraitParticle::_offsetMovement);
    type.Field("_icon", &BreedingPortraitParticle::_icon);
}

void BreedingPortraitParticle::Init(const Ref<Material>& grey, const Ref<Sprite>& icon, float delayTime,
                                    float maxTime) {
    if (!_icon) {
        return;
    }
    // The grey copy is handed over, but a cycle always starts from the default material, in colour.
    _icon->SetMaterial(nullptr);
    _icon->SetColor(Color::White.WithAlpha(0));
    _icon->SetSprite(icon);
    const Ref<Transform>& transform = GetTransform();
    const Ref<Image> image = _icon;
    Tweens::LocalMove(transform, transform->LocalPosition() + _offsetMovement, maxTime)
        ->SetDelay(delayTime)
        ->OnComplete({this, [this] { OnRefreshParticle(Ref<BreedingPortraitParticle>(this)); }});
    Tweens::Fade(image, 1, kFadeShare * maxTime)->SetDelay(delayTime);
    Tweens::Fade(image, 0, kFadeShare * maxTime)->SetDelay(delayTime + kFadeOutStart * maxTime);
}

void BreedingPortraitParticles::Describe(TypeBuilder<BreedingPortraitParticles>& type) {
    type.Field("_particlePrefab", &BreedingPortraitParticles::_particlePrefab);
    type.Field("_dummyPoint", &BreedingPortraitParticles::_dummyPoint);
    type.Field("_offsetMax", &BreedingPortraitParticles::_offsetMax);
    type.Field("_minDelayTime", &BreedingPortraitParticles::_minDelayTime);
    type.Field("_maxDelayTime", &BreedingPortraitParticles::_maxDelayTime);
    type.Field("_minTimeParticle", &BreedingPortraitParticles::_minTimeParticle);
    type.Field("_maxTimeParticle", &BreedingPortraitParticles::_maxTimeParticle);
    type.Field("_materialGrey", &BreedingPortraitParticles::_materialGrey);
    type.Field("_maxParticleToCreate", &BreedingPortraitParticles::_maxParticleToCreate);
}

void BreedingPortraitParticles::Init() {
    _particles.clear();
    _sprites.clear();
    _ids.clear();
    _greyCopy = _materialGrey ? Velder::Instantiate(_materialGrey) : nullptr;
}

void BreedingPortraitParticles::InitBreedingParticles(std::vector<Ref<DragonTypeModel>> outcomes,
                                                      const Ref<PlayerManager>& playerManager) {
    _playerManager = playerManager;
    _createdCount = 0;
    const int count = static_cast<int>(std::min(static_cast<float>(outcomes.size()), _maxParticleToCreate));
    StopParticles();
    for (const Ref<DragonTypeModel>& outcome : outcomes) {
        if (!outcome || _sprites.contains(outcome->Id)) {
            continue;
        }
        _ids.push_back(outcome->Id);
        _sprites[outcome->Id] = DragonUIUtils::CreateDragonPortrait(outcome->AssetNamePortrait);
    }
    Tessaro::Utils::RandomUtils::SeedFromClock();
    for (int n = 1; n <= count; ++n) {
        CreateParticle(n, count, static_cast<int>(outcomes.size()));
    }
}

namespace {

/// How far along the line portrait `number` (from 1) of `count` stands, `outcomes` being the number of possible
/// children, in units of the largest offset. An even count fans out alternately left and right, one step of 1 / (half
/// the outcomes) apart, so that all the outcomes shown together would reach the largest offset on both sides and fewer
/// of them stand closer in. An odd count would leave one more portrait on the left, a lone one over a parent's head:
/// there the first stands in the middle and the others fan out about it to the largest offset.
float FanPlace(int number, int count, int outcomes) {
    const int middle = count % 2;
    const int fanned = number - middle;
    if (fanned <= 0) {
        return 0;
    }
    const float side = fanned % 2 == 1 ? -1.0f : 1.0f;
    const float halfSpan = middle ? static_cast<float>(count - 1) / 2 : static_cast<float>(outcomes) * 0.5f;
    return side * static_cast<float>((fanned + 1) / 2) / halfSpan;
}

} // namespace

void BreedingPortraitParticles::CreateParticle(int number, int count, int outcomes) {
    if (!_particlePrefab) {
        return;
    }
    const Ref<Transform> parent = _particlePrefab->GetTransform()->Parent();
    const Ref<BreedingPortraitParticle> particle = Velder::Instantiate(_particlePrefab, parent);
    particle->Entity()->SetActive(true);
    _particles.push_back(particle);
    ++_createdCount;
    const Ref<Transform>& transform = particle->GetTransform();
    Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
    transform->SetLocalPosition(transform->LocalPosition() +
                                Vector3::Right * (_offsetMax * FanPlace(number, count, outcomes)));
    Prepare(particle);
    particle->OnRefreshParticle = {this, &BreedingPortraitParticles::Prepare};
}

void BreedingPortraitParticles::Prepare(const Ref<BreedingPortraitParticle>& particle) {
    if (_ids.empty() || !particle) {
        return;
    }
    const int id = _ids[Random::Range(0, static_cast<int>(_ids.size()))];
    bool owned = false;
    if (const Ref<PlayerManager> playerManager = _playerManager) {
        if (playerManager->IsCoreDragons()) {
            owned = playerManager->MapCoreManager && playerManager->MapCoreManager->IsDragonObtained(id);
        } else {
            owned = playerManager->MapManager && playerManager->MapManager->IsDragonObtained(id);
        }
    }
    const Ref<Transform>& transform = particle->GetTransform();
    if (_dummyPoint) {
        const Vector3 line = _dummyPoint->Position();
        transform->SetPosition({transform->Position().x, line.y, line.z});
    }
    const float delay = Random::Range(_minDelayTime, _maxDelayTime);
    const float duration = Random::Range(_minTimeParticle, _maxTimeParticle);
    particle->Init(owned ? nullptr : _greyCopy, _sprites[id], delay, duration);
}

void BreedingPortraitParticles::StopParticles() {
    for (const Ref<BreedingPortraitParticle>& particle : _particles) {
        if (particle) {
            Destroy(particle->Entity().Get());
        }
    }
    _particles.clear();
    _sprites.clear();
    _ids.clear();
}

/*
 * Declares a label view that plays through one pool and is then gone, so a caller should not hold
 * on to it for another.
 */
#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

class ResourcePool;

namespace Velder {
class Image;
class Label;
class VelderEntity;
}

/// A floating label that shows the amounts of a pool one after another, and then removes itself.
class ResourceChangeParticleView final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ResourceChangeParticleView>& type);

    void ShowParticles(const Velder::Ref<ResourcePool>& resources);
    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(const std::string& name);
    std::string Text() const;
    void SetText(const std::string& text);

    // Local position at which the container starts again for each amount.
    Velder::Vector3 ContainerBaseOffset;
    std::string ResourceTextFormat = "{0}";

private:
    void Awake() override;
    void Update() override;
    void ShowNext();

    Velder::Ref<Velder::Label> _text;
    Velder::Ref<Velder::Image> _icon;
    Velder::Ref<Velder::VelderEntity> _container;
    // Added to ContainerBaseOffset, so it is a distance to drift and not a position.
    Velder::Vector3 _finalContainerOffset;
    // Seconds for one amount, not for the pool: three amounts take about six.
    float _particleDuration = 2;
    float _particleElapsedTime = 0;
    std::string _spriteName;
    // Amounts still to come, without the one on the label.
    std::vector<std::pair<std::string, std::int64_t>> _pending;
};

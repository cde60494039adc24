/*
 * Shows the amounts of a pool one at a time on a drifting label. ShowParticles queues them,
 * ShowNext puts the front one on the label, and Update moves the container and asks for the next
 * when the time is up. Once the queue is empty the entity is destroyed.
 */
#include "game/meta/hud/particles/resource_change_particle_view.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/economy/resources/resource_pool.h"

using namespace Velder;

void ResourceChangeParticleView::Describe(TypeBuilder<ResourceChangeParticleView>& type) {
    type.Field("_text", &ResourceChangeParticleView::_text);
    type.Field("_icon", &ResourceChangeParticleView::_icon);
    type.Field("_container", &ResourceChangeParticleView::_container);
    type.Field("_finalContainerOffset", &ResourceChangeParticleView::_finalContainerOffset);
    type.Field("_particleDuration", &ResourceChangeParticleView::_particleDuration);
    type.Field("ContainerBaseOffset", &ResourceChangeParticleView::ContainerBaseOffset);
    type.Field("ResourceTextFormat", &ResourceChangeParticleView::ResourceTextFormat);
}
VELDER_REGISTER(ResourceChangeParticleView);

void ResourceChangeParticleView::Awake() {
    // Stays hidden until ShowParticles turns it on.
    Entity()->SetActive(false);
}

void ResourceChangeParticleView::SetSpriteName(const std::string& name) {
    _spriteName = name;
    if (_icon) {
        // If the sprite is not found the icon keeps its earlier picture, while the new name is
        // still remembered.
        if (const Ref<Sprite> sprite = Resources::Load<Sprite>(name)) {
            _icon->SetSprite(sprite);
        }
    }
}

std::string ResourceChangeParticleView::Text() const {
    return _text ? _text->Text() : std::string();
}

void ResourceChangeParticleView::SetText(const std::string& text) {
    if (_text) {
        _text->SetText(text);
    }
}

void ResourceChangeParticleView::ShowParticles(const Ref<ResourcePool>& resources) {
    Entity()->SetActive(true);
    // A second call drops whatever was left of the earlier pool.
    _pending.clear();
    if (resources) {
        for (const auto& [key, amount] : *resources) {
            // A pool with nothing but zeros ends like an empty or null one: ShowNext finds no
            // entry and removes the entity.
            if (amount != 0) {
                _pending.emplace_back(key, amount);
            }
        }
    }
    _particleElapsedTime = 0;
    ShowNext();
}

void ResourceChangeParticleView::ShowNext() {
    if (_pending.empty()) {
        Destroy(Entity());
        return;
    }
    // Copies the entry, because erasing it would leave a reference dangling.
    const auto [key, amount] = _pending.front();
    _pending.erase(_pending.begin());
    if (_container) {
        _container->GetTransform()->SetLocalPosition(ContainerBaseOffset);
    }
    // A key "Gold" asks for the sprite "RES_Gold".
    SetSpriteName("RES_" + key);
    SetText(Format(ResourceTextFormat, amount));
}

void ResourceChangeParticleView::Update() {
    _particleElapsedTime += Time::DeltaTime();
    if (_container) {
        const Ref<Transform> moving = _container->GetTransform();
        // Covers a twentieth of the remaining way each frame, so the label slows as it nears the
        // end: from 100 units away it moves 5, then 4.75.
        moving->SetLocalPosition(
            Vector3::Lerp(moving->LocalPosition(), ContainerBaseOffset + _finalContainerOffset, 0.05f));
    }
    if (_particleElapsedTime >= _particleDuration) {
        _particleElapsedTime = 0;
        ShowNext();
    }
}

#include "game/match3/effects/sprites/set_random_sprite.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/ui/graphics/image.h"
#include "game/match3/kit/utils/collection_utils.h"

void SetRandomSprite::Describe(Velder::TypeBuilder<SetRandomSprite>& type) {
    type.Field("target", &SetRandomSprite::target);
    type.Field("sprites", &SetRandomSprite::sprites);
}
VELDER_REGISTER(SetRandomSprite);

void SetRandomSprite::Set() {
    if (sprites.empty()) {
        return;
    }
    const Velder::Ref<Velder::Sprite> sprite = Ondrel::GameCore::Utils::GetRandom(sprites);
    if (target == Target::Sprite) {
        if (const auto renderer = GetComponent<Velder::SpriteRenderer>()) {
            renderer->sprite = sprite;
        }
    } else if (const auto image = GetComponent<Velder::Image>()) {
        image->SetSprite(sprite);
    }
}

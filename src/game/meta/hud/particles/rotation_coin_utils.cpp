/*
 * Steps an image through a list of named atlas sprites: frame time gathers until the interval is
 * reached, then the next sprite is shown and the timer starts again from zero.
 */
#include "game/meta/hud/particles/rotation_coin_utils.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/ui/graphics/image.h"

using namespace Velder;

void RotationCoinUtils::Describe(TypeBuilder<RotationCoinUtils>& type) {
    type.Field("_rotationNames", &RotationCoinUtils::_rotationNames);
    type.Field("_image", &RotationCoinUtils::_image);
    type.Field("_spriteAtlas", &RotationCoinUtils::_spriteAtlas);
    type.Field("_rotationTime", &RotationCoinUtils::_rotationTime);
}
VELDER_REGISTER(RotationCoinUtils);

void RotationCoinUtils::ShowNextSprite() {
    if (_rotationNames.empty()) {
        return;
    }
    if (_image && _spriteAtlas) {
        _image->SetSprite(_spriteAtlas->GetSprite(_rotationNames[_index % _rotationNames.size()]));
    }
    // Moves on even without an image or atlas. The remainder above wraps it: with 4 names, index 5
    // shows the second.
    ++_index;
}

void RotationCoinUtils::Update() {
    if (_rotationNames.empty()) {
        return;
    }
    _deltaTime += Time::DeltaTime();
    if (_deltaTime >= _rotationTime) {
        // Drops the excess time, so a long frame still advances by one sprite.
        _deltaTime = 0;
        ShowNextSprite();
    }
}

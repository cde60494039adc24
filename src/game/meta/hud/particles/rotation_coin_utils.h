/*
 * Declares a behaviour that shows its first sprite on start and the next one whenever the interval
 * has passed.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>
#include <vector>

namespace Velder {
class Image;
class SpriteAtlas;
}

/// Spins a coin by going through sprites.
class RotationCoinUtils final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<RotationCoinUtils>& type);

private:
    void Start() override { ShowNextSprite(); }
    void Update() override;
    void ShowNextSprite();

    std::vector<std::string> _rotationNames;
    Velder::Ref<Velder::Image> _image;
    Velder::Ref<Velder::SpriteAtlas> _spriteAtlas;
    float _rotationTime = 0.025f;
    float _deltaTime = 0;
    // Grows without wrapping; its remainder by the number of names picks the sprite.
    std::size_t _index = 0;
};

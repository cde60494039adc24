#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Texture;
}

namespace Tessaro::CrossPromotion {

/// The frames of an animated campaign icon, found in the icon's package.
class CrossPromotionIconConfiguration final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<CrossPromotionIconConfiguration>& type);

    const std::vector<Velder::Ref<Velder::Texture>>& Textures() const { return _textures; }
    float FrameDelay() const { return _frameDelay; }
    float StartDelay() const { return _startDelay; }

private:
    std::vector<Velder::Ref<Velder::Texture>> _textures;
    float _frameDelay = 0.0333f;
    float _startDelay = 0;
};

} // namespace Tessaro::CrossPromotion

/*
 * Holds the scene references that a breeding needs and can replace the backdrop's sprite with a
 * still rendered from the camera. The still and the size of the picture it replaces are kept
 * between calls, so the camera is rendered again only while no still exists.
 */
#include "game/meta/dragons/breedingscreen/dummy_points_breeding_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_dragons_animation.h"
#include "game/meta/dragons/breedingscreen/animations/finish_breeding_dragons_animation.h"
#include "game/meta/widgets/render_texture_utils.h"

using namespace Velder;

VELDER_REGISTER(DummyPointsBreedingView);

void DummyPointsBreedingView::Describe(TypeBuilder<DummyPointsBreedingView>& type) {
    type.Field("DummyPointLeft", &DummyPointsBreedingView::DummyPointLeft);
    type.Field("DummyPointRight", &DummyPointsBreedingView::DummyPointRight);
    type.Field("Camera", &DummyPointsBreedingView::Camera);
    type.Field("BreedingDragonsAnimation", &DummyPointsBreedingView::BreedingDragonsAnimation);
    type.Field("FinishBreedingAnimation", &DummyPointsBreedingView::FinishBreedingAnimation);
    type.Field("_image", &DummyPointsBreedingView::_image);
    type.Method("BlurImage", &DummyPointsBreedingView::BlurImage);
}

void DummyPointsBreedingView::BlurImage() {
    if (!_image || !Camera) {
        return;
    }
    // The size has to be read before the first replacement, because afterwards the backdrop's
    // sprite is the still itself. A backdrop texture of 1024 by 512, for example, gives a sprite
    // rectangle of 1024 by 512 on this call and on later ones.
    if (!_still) {
        if (const Ref<Sprite>& current = _image->GetSprite(); current && current->GetTexture()) {
            _pictureSize = {static_cast<float>(current->GetTexture()->Width()),
                            static_cast<float>(current->GetTexture()->Height())};
        }
        _still = RenderTextureUtils::Render(Camera);
    }
    const Ref<Texture> picture = ExtensionMethod::toTexture2D(_still);
    // When no texture comes out of the still, the backdrop keeps the sprite it has.
    if (!picture) {
        return;
    }
    _image->SetSprite(Make<Sprite>(picture, Rect{0, 0, _pictureSize.x, _pictureSize.y}, Vector2{0.5f, 0.5f}));
}

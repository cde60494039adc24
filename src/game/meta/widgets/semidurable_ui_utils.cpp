/*
 * Finds sprites by name: from an atlas with the application's resources behind it, or, for a timed
 * item, from the atlas alone by the image name in its configured resource type.
 */
#include "game/meta/widgets/semidurable_ui_utils.h"

#include "engine/assets/resources.h"
#include "engine/render/texture/sprite_atlas.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/model/config_model.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"

using namespace Velder;

namespace SemidurableUIUtils {

Ref<Sprite> SpriteNamed(const Ref<SpriteAtlas>& atlas, const std::string& name) {
    if (atlas) {
        if (const Ref<Sprite> sprite = atlas->GetSprite(name)) {
            return sprite;
        }
    }
    // Reached both without an atlas and when the atlas lacks the name.
    return Resources::Load<Sprite>(name);
}

Ref<Sprite> GetImageFromSemidurable(const Ref<ConfigModel>& configModel, const Ref<SpriteAtlas>& spriteAtlas,
                                    const Ref<SemidurableItemTypeModel>& semidurable) {
    if (!configModel || !spriteAtlas || !semidurable) {
        return nullptr;
    }
    const Ref<ResourceType> resource = configModel->GetResourceType(semidurable->SemidurableKey);
    // There is no fallback to the resources here, unlike in `SpriteNamed`.
    return resource ? spriteAtlas->GetSprite(resource->ImageResource) : nullptr;
}

} // namespace SemidurableUIUtils

#pragma once

#include "engine/core/object.h"

#include <string>

class ConfigModel;
class SemidurableItemTypeModel;

namespace Velder {
class Sprite;
class SpriteAtlas;
}

namespace SemidurableUIUtils {

/// The atlas's sprite of that name, or else the application's: the resources' own pictures lie in no named atlas.
Velder::Ref<Velder::Sprite> SpriteNamed(const Velder::Ref<Velder::SpriteAtlas>& atlas, const std::string& name);

/// The picture of the resource that the timed item stands for; empty when that resource is not configured.
Velder::Ref<Velder::Sprite> GetImageFromSemidurable(const Velder::Ref<ConfigModel>& configModel,
                                                    const Velder::Ref<Velder::SpriteAtlas>& spriteAtlas,
                                                    const Velder::Ref<SemidurableItemTypeModel>& semidurable);

} // namespace SemidurableUIUtils

#pragma once

#include "engine/core/object.h"

class ConfigModel;
class SemidurableItemTypeModel;

namespace Velder {
class Sprite;
class SpriteAtlas;
}

namespace SemidurableUIUtils {

/// The picture of the resource that the timed item stands for; empty when that resource is not configured.
Velder::Ref<Velder::Sprite> GetImageFromSemidurable(const Velder::Ref<ConfigModel>& configModel,
                                                    const Velder::Ref<Velder::SpriteAtlas>& spriteAtlas,
                                                    const Velder::Ref<SemidurableItemTypeModel>& semidurable);

} // namespace SemidurableUIUtils

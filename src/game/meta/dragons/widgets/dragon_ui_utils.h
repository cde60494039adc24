#pragma once

#include "engine/core/object.h"

#include <string>

class DragonModel;
class DragonPortraitComponent;
class DragonTypeModel;
class ElementsTypeModel;

namespace Velder {
class Image;
class Sprite;
class SpriteAtlas;
class Transform;
class VelderEntity;
} // namespace Velder

/// Loads the pictures, widgets and models that show a dragon.
namespace DragonUIUtils {

/// A model that is missing is logged, and gives none.
Velder::Ref<Velder::VelderEntity> CreateDragon3D(const Velder::Ref<DragonTypeModel>& dragonTypeModel);
Velder::Ref<Velder::VelderEntity> CreateDragon3D(const std::string& nameDragon);
/// Has the pictures of the model read in the background, for a screen that is about to show it at a size not known
/// yet, so that its first frame does not wait for them.
void ReadAheadDragon3D(const Velder::Ref<DragonTypeModel>& dragonTypeModel);
/// At the origin of `anchor` and on `layer`, playing the animation if one is named.
Velder::Ref<Velder::VelderEntity> PlaceDragon3D(const Velder::Ref<DragonTypeModel>& dragonTypeModel,
                                                const Velder::Ref<Velder::Transform>& anchor, int layer,
                                                const std::string& animation = {});

Velder::Ref<Velder::Sprite> CreateDragonPortrait(const std::string& dragonAssetPortrait);
/// The whole dragon, standing, as the screens around a level show it.
Velder::Ref<Velder::Sprite> CreateDragonPicture(const Velder::Ref<DragonTypeModel>& dragonTypeModel);
Velder::Ref<Velder::Sprite> CreateEggDragonPortrait(const Velder::Ref<DragonTypeModel>& dragonTypeModel);
/// The portrait and the egg from their own picture files, for a screen that shows one of them large by itself, as the
/// hatchery does: their pages hold every dragon's, which the lists show small, eight or more at a time, and one of
/// them drawn large from its page would bring the whole page to the device from its finest level.
Velder::Ref<Velder::Sprite> CreateDragonPortraitShownAlone(const std::string& dragonAssetPortrait);
Velder::Ref<Velder::Sprite> CreateEggShownAlone(const Velder::Ref<DragonTypeModel>& dragonTypeModel);

Velder::Ref<DragonPortraitComponent> CreateDragonPortraitName(const Velder::Ref<Velder::Transform>& parent);
Velder::Ref<DragonPortraitComponent> CreateDragonPortraitNoName(const Velder::Ref<Velder::Transform>& parent);
Velder::Ref<DragonPortraitComponent> CreateDragonPortraitObject(const Velder::Ref<Velder::Transform>& parent,
                                                                const Velder::Ref<Velder::VelderEntity>& prefab);

void CreateElementsInContainer(const Velder::Ref<Velder::Transform>& parent,
                               const Velder::Ref<Velder::Image>& iconTemplate,
                               const Velder::Ref<Velder::SpriteAtlas>& atlas,
                               const Velder::Ref<DragonTypeModel>& dragonType,
                               const Velder::Ref<ElementsTypeModel>& elements);

/// The owned dragon's name, or else the type's default one.
std::string GetDragonName(const Velder::Ref<DragonModel>& dragonModel,
                          const Velder::Ref<DragonTypeModel>& dragonFallback);

} // namespace DragonUIUtils

#pragma once

#include "engine/scene/velder_behaviour.h"

class DragonTypeModel;
class ElementsTypeModel;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}
namespace Velder {
class Image;
class Material;
class SpriteAtlas;
} // namespace Velder

/// A dragon's portrait with its elements, grey while it is not owned. The labels, the star and the tick are optional.
class DragonPortraitComponent final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DragonPortraitComponent>& type);

    /// Both level labels show `level`, and hide when it is below 1. A type with more elements than the portrait has
    /// slots is refused.
    void InitDragonComponent(const Velder::Ref<DragonTypeModel>& dragonTypeModel, const std::string& nameDragon,
                             const Velder::Ref<ElementsTypeModel>& elements, bool isObtained, bool needToShowStar,
                             bool needToShowTick, int level, int minLevelRequired = -1);

private:
    Velder::Ref<Velder::Image> _portrait;
    Velder::Ref<Velder::Material> _greyMaterial;
    /// Made on first use, so that changing it touches no other portrait.
    Velder::Ref<Velder::Material> _greyCopy;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _nameLabel;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _levelLabel;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _minLevelLabel;
    std::vector<Velder::Ref<Velder::Image>> _elements;
    Velder::Ref<Velder::VelderEntity> _star;
    Velder::Ref<Velder::VelderEntity> _tick;
};

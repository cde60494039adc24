/*
 * Declares a panel whose widgets are bound by name through Describe and whose contents come from a
 * single call to InitScreen.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"

class DragonTypeModel;
class ElementsTypeModel;
class SemidurableItemCollectionTypeModel;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Velder {
class Image;
class SpriteAtlas;
} // namespace Velder

/// The panel that presents a newly hatched dragon and the timed item that comes with it.
class HatchingDragonUnlocked final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<HatchingDragonUnlocked>& type);

    // `dragonType` and `localization` are read unchecked and must be set. `semidurables` may be
    // empty, and the time label then keeps its text.
    void InitScreen(const Velder::Ref<DragonTypeModel>& dragonType, const Velder::Ref<ElementsTypeModel>& elements,
                    const Velder::Ref<SemidurableItemCollectionTypeModel>& semidurables,
                    const Velder::Ref<Tessaro::Locale::Localization>& localization);

private:
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _nameLabel;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _descriptionLabel;
    Velder::Ref<Velder::Image> _elementPrefab;
    Velder::Ref<Velder::Transform> _elementsLayout;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    // Optional, as is the time label below: InitScreen tests both before it uses them.
    Velder::Ref<Velder::VelderEntity> _containerSemidurable;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _semidurableTimeLabel;
};

#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

class DragonTypeModel;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

/// Presents a new dragon, puts it on the narrative map when it is claimed, and leads on to naming it.
class DragonObtainedPopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<DragonObtainedPopup>& type);

    void Init(const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<DragonTypeModel>& dragonTypeModel,
              const StackRef& stackController, const LocalizationRef& localization);
    void Claim();
    void OnClose() override;

private:
    void ShowDragon();
    Velder::Routine SendDragonToMap();

    Velder::Ref<Velder::VelderEntity> _container3D;
    Velder::Ref<Velder::VelderEntity> _screen;
    float _delayNamePopup = 0;
    Velder::Ref<Velder::VelderEntity> _containerBackground;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _nameLabel;

    Velder::Ref<DragonTypeModel> _dragonType;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
};

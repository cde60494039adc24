#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>

class PlayerManager;
class PlayerResourceView;
class ResourcePool;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class RectTransform;
}

/// A bar of coins or of food for a screen, with a button that opens the shop.
class ResourceBarComponent final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ResourceBarComponent>& type);

    /// `resource` is "c" or "f".
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, bool showButtonResource,
              const std::string& resource);
    void UpdateLabels();
    void OnOpenStore();
    /// While false its button opens no shop, as over a sequence that another screen must not interrupt.
    void SetStoreOpens(bool opens) { _storeOpens = opens; }

private:
    void OnDestroy() override;

    Velder::Ref<PlayerResourceView> _coinsResource;
    float _widthWithNoButton = 180;
    bool _storeOpens = true;
    Velder::Ref<Velder::RectTransform> _background;
    Velder::Weak<ResourcePool> _resourcePool;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    std::string _resource;
};

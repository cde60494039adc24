#pragma once

#include "game/meta/dragons/popups/dragon_popup.h"

#include <string>

class DragonTypeModel;
class IslandCoreTypeModel;

namespace Tessaro::GUIControl {
class TQText;
}
namespace Velder {
class Image;
}

/// Presents the egg that a mission or a newly opened island has given.
class DragonEggObtainedPopup final : public DragonPopup {
public:
    static void Describe(Velder::TypeBuilder<DragonEggObtainedPopup>& type);

    /// When a tutorial has asked to skip it, it only runs the callback and destroys itself.
    void Init(const StackRef& stackController, const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<DragonTypeModel>& dragonTypeModel, Velder::Callback<> receivedDragonCallback);
    void SetIslandElements(const Velder::Ref<IslandCoreTypeModel>& islandTypeModel);
    /// The texts of an island's egg that waited for the hatchery and has gone in now, long after the island opened.
    void SetIslandEggArrived(const Velder::Ref<IslandCoreTypeModel>& islandTypeModel);
    void SetCallbackReceiveDragon(Velder::Callback<> onReceiveDragon) { _onReceiveDragon = std::move(onReceiveDragon); }
    /// Runs the callback and stays open.
    void SkipDragonEgg() { _onReceiveDragon(); }
    void OnClose() override;

private:
    void SetIslandTexts(const Velder::Ref<IslandCoreTypeModel>& islandTypeModel, const std::string& titleKey,
                        const std::string& descriptionKey);

    Velder::Ref<Tessaro::GUIControl::TQText> _islandUnlockedTitle;
    Velder::Ref<Tessaro::GUIControl::TQText> _islandUnlockedDescription;
    Velder::Ref<Velder::Image> _eggImage;

    Velder::Callback<> _onReceiveDragon;
};

#pragma once

#include "engine/core/event.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/economy/boosters/boosters_manager.h"

namespace Velder {
class Image;
class Material;
class Sprite;
class SpriteAtlas;
} // namespace Velder
namespace Tessaro::GUIControl {
class TQText;
class ZarnTextPro;
} // namespace Tessaro::GUIControl

class BoosterItem;

/// A booster in a list: its icon, how many the player holds, whether it is locked or chosen.
class BoosterItemCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BoosterItemCell>& type);

    /// A locked cell shows the booster greyed and ignores selection.
    void Init(const Velder::Ref<BoostersManager>& boostersManager, const Velder::Ref<::BoosterItem>& boosterItem,
              bool inactive);
    /// Shows a booster that comes with extra moves, without an offer.
    void InitExtraMoves(const Velder::Ref<BoostersManager>& boostersManager, BoostersManager::BoosterType boosterType,
                        int amount);
    void UpdateBoosterState(int amount);
    void SetDisableState();
    /// Writes the amount on the badge and changes nothing else.
    void ShowAmount(int amount);
    void UpdateSelectedState(bool selected);
    void OnBoosterClick();

    const std::string& BoosterId() const { return _boosterId; }
    bool IsSelected() const { return _isSelected; }
    bool GetButtonSate() const { return _isSelected; }
    const Velder::Ref<::BoosterItem>& BoosterItem() const { return _boosterItem; }

    /// With the offer's id.
    Velder::Event<const std::string&> OnBoosterClicked;

private:
    void Update() override;
    void OnDestroy() override;
    void ShowIcon(const Velder::Ref<::BoosterItem>& offer);
    void ShowIcon(const std::string& imageName);
    void SetUpSemidurable();
    void ReadSemidurable();
    void OnSemidurableStarted(const std::string& key);
    void OnSemidurableFinished(const std::string& key);
    void OnSemidurableUpdated(const std::string& key);

    Velder::Ref<Velder::Material> _grayMaterial;
    Velder::Ref<Velder::Image> _imageResource;
    Velder::Ref<Velder::Image> _bgButton;
    Velder::Ref<Velder::VelderEntity> _boosterInactive;
    Velder::Ref<Velder::VelderEntity> _boosterActive;
    Velder::Ref<Velder::VelderEntity> _boosterHasEnoughObj;
    Velder::Ref<Velder::VelderEntity> _boosterSelected;
    Velder::Ref<Velder::VelderEntity> _boosterShop;
    Velder::Ref<Tessaro::GUIControl::TQText> _boosterAmount;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Velder::Sprite> _buttonNormalState;
    Velder::Ref<Velder::Sprite> _selectedState;
    Velder::Ref<Velder::VelderEntity> _containerSemidurable;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textSemidurable;

    bool _inactive = false;
    std::string _boosterId;
    bool _isSelected = false;
    std::string _boosterResourceKey;
    Velder::Ref<::BoosterItem> _boosterItem;
    bool _isSemidurableEnabled = false;
    std::int64_t _timeStampFinish = 0;
    Velder::Ref<BoostersManager> _boosterManager;
};

/*
 * Draws one booster cell: icon, amount badge, locked or selected look, and the countdown of a
 * timed booster. Init or InitExtraMoves fills the cell, and Init alone also subscribes to the
 * manager of timed boosters. Those events refresh the stored finish time, from which Update writes
 * the time left. Clicks leave through OnBoosterClicked with the id that Init stored, and the owner
 * answers by calling the state methods.
 */
#include "game/match3/hud/boosters/booster_item_cell.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/time/time_utils.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/semidurables/semidurables_manager.h"

using namespace Velder;

VELDER_REGISTER(BoosterItemCell);

void BoosterItemCell::Describe(TypeBuilder<BoosterItemCell>& type) {
    type.Field("_grayMaterial", &BoosterItemCell::_grayMaterial);
    type.Field("_imageResource", &BoosterItemCell::_imageResource);
    type.Field("_bgButton", &BoosterItemCell::_bgButton);
    type.Field("_boosterInactive", &BoosterItemCell::_boosterInactive);
    type.Field("_boosterActive", &BoosterItemCell::_boosterActive);
    type.Field("_boosterHasEnoughObj", &BoosterItemCell::_boosterHasEnoughObj);
    type.Field("_boosterSelected", &BoosterItemCell::_boosterSelected);
    type.Field("_boosterShop", &BoosterItemCell::_boosterShop);
    type.Field("_boosterAmount", &BoosterItemCell::_boosterAmount);
    type.Field("_atlas", &BoosterItemCell::_atlas);
    type.Field("_buttonNormalState", &BoosterItemCell::_buttonNormalState);
    type.Field("_selectedState", &BoosterItemCell::_selectedState);
    type.Field("_containerSemidurable", &BoosterItemCell::_containerSemidurable);
    type.Field("_textSemidurable", &BoosterItemCell::_textSemidurable);
    type.Method("OnBoosterClick", &BoosterItemCell::OnBoosterClick);
}

void BoosterItemCell::Init(const Ref<BoostersManager>& boostersManager, const Ref<::BoosterItem>& boosterItem,
                           bool inactive) {
    _boosterManager = boostersManager;
    // The order matters: the active part takes the plain name before the entity gets its suffix.
    // An entity called "Hammer" ends as "Hammer_container" with its active part called "Hammer";
    // the other way round both would carry the suffix.
    _boosterActive->SetName(Entity()->Name());
    Entity()->SetName(Entity()->Name() + "_container");

    // Stands when there is no offer or no manager, so that such a cell shows as stocked and not as
    // a way to the shop.
    int amount = 999;
    if (boosterItem) {
        _boosterId = boosterItem->Id;
        _boosterItem = boosterItem;
        if (_boosterManager) {
            amount = _boosterManager->GetBoosterAmountByType(boosterItem->BoosterType);
        }
        // Needed before SetUpSemidurable at the end, which looks up the timed state by this key.
        _boosterResourceKey = BoostersManager::GetResourceNameByType(boosterItem->BoosterType);
        if (amount > 0) {
            _boosterAmount->SetText(std::to_string(amount));
        }
        ShowIcon(boosterItem);
    }
    // The two looks exclude each other: UpdateBoosterState would switch the active part back on. A
    // locked cell therefore gets its number from the lines above, and with an amount of 0 its
    // badge keeps the text it had.
    if (inactive) {
        SetDisableState();
    } else {
        UpdateBoosterState(amount);
    }
    SetUpSemidurable();
}

// There is no offer here, so the id and the resource key stay empty and the cell follows no timed
// booster. The caller gives the amount; the manager only supplies the image name.
void BoosterItemCell::InitExtraMoves(const Ref<BoostersManager>& boostersManager,
                                     BoostersManager::BoosterType boosterType, int amount) {
    _boosterManager = boostersManager;
    if (amount > 0) {
        _boosterAmount->SetText(std::to_string(amount));
    }
    if (_boosterManager) {
        ShowIcon(_boosterManager->GetImageByType(boosterType));
    }
    UpdateBoosterState(amount);
}

void BoosterItemCell::ShowIcon(const Ref<::BoosterItem>& offer) {
    ShowIcon(offer->ResourceImageName);
}

// The atlas is asked first, and a name it doesn't hold is loaded as a resource of the same name.
// An empty name keeps the present sprite.
void BoosterItemCell::ShowIcon(const std::string& imageName) {
    if (imageName.empty()) {
        return;
    }
    Ref<Sprite> sprite = _atlas ? _atlas->GetSprite(imageName) : nullptr;
    if (!sprite) {
        sprite = Resources::Load<Sprite>(imageName);
    }
    _imageResource->SetSprite(sprite);
}

// Shows either the badge or the shop mark: 3 gives the badge, 0 the shop. It also clears the
// selected mark, so a caller that wants it kept must call UpdateSelectedState afterwards. It
// doesn't lift a lock, since the grey materials and the inactive flag stay; for a locked cell use
// ShowAmount.
void BoosterItemCell::UpdateBoosterState(int amount) {
    _boosterInactive->SetActive(false);
    _boosterActive->SetActive(true);
    _boosterHasEnoughObj->SetActive(amount > 0);
    _boosterShop->SetActive(amount < 1);
    _boosterSelected->SetActive(false);
    _boosterAmount->SetText(std::to_string(amount));
    // Both looks share one icon. It has to sit under the part that is switched on, or it would
    // vanish with the other one.
    _imageResource->GetTransform()->SetParent(_boosterActive->GetTransform(), false);
}

void BoosterItemCell::ShowAmount(int amount) {
    _boosterAmount->SetText(std::to_string(amount));
}

void BoosterItemCell::SetDisableState() {
    // Nothing in this class clears the flag, so a cell once locked ignores selection for the rest
    // of its life.
    _inactive = true;
    _boosterInactive->SetActive(true);
    _imageResource->GetTransform()->SetParent(_boosterInactive->GetTransform(), false);
    _imageResource->SetMaterial(_grayMaterial);
    // A grey icon on the bright button still reads as a booster to take: the whole button greys, under its padlock.
    _bgButton->SetMaterial(_grayMaterial);
    _boosterActive->SetActive(false);
}

void BoosterItemCell::UpdateSelectedState(bool selected) {
    if (_inactive) {
        return;
    }
    _isSelected = selected;
    _boosterSelected->SetActive(selected);
    // The selected mark takes the place of the amount badge.
    _boosterHasEnoughObj->SetActive(!selected);
    _bgButton->SetSprite(selected ? _selectedState : _buttonNormalState);
}

void BoosterItemCell::OnBoosterClick() {
    if (OnBoosterClicked.HasListeners()) {
        OnBoosterClicked.Raise(_boosterId);
    }
}

void BoosterItemCell::SetUpSemidurable() {
    if (!_boosterManager || !_boosterManager->SemidurablesManager) {
        return;
    }
    const Ref<SemidurablesManager> timed = _boosterManager->SemidurablesManager;
    timed->OnSemidurableItemStarted.Add(this, &BoosterItemCell::OnSemidurableStarted);
    timed->OnSemidurableItemFinished.Add(this, &BoosterItemCell::OnSemidurableFinished);
    timed->OnSemidurableItemUpdated.Add(this, &BoosterItemCell::OnSemidurableUpdated);
    // A timed booster may have started before this cell subscribed, so the present state is read
    // once by hand.
    ReadSemidurable();
    if (_containerSemidurable) {
        _containerSemidurable->SetActive(_isSemidurableEnabled);
    }
}

// The finish time is left stale when nothing is active; Update reads it only while the flag is
// set.
void BoosterItemCell::ReadSemidurable() {
    _isSemidurableEnabled = _boosterManager->IsSemidurableActive(_boosterResourceKey);
    if (_isSemidurableEnabled) {
        _timeStampFinish = _boosterManager->GetCooldownSemidurable(_boosterResourceKey);
    }
}

// The event comes for every timed booster, so each handler first compares the key with its own.
void BoosterItemCell::OnSemidurableStarted(const std::string& key) {
    if (key == _boosterResourceKey) {
        ReadSemidurable();
    }
}

void BoosterItemCell::OnSemidurableUpdated(const std::string& key) {
    if (key != _boosterResourceKey) {
        return;
    }
    ReadSemidurable();
    if (_containerSemidurable) {
        _containerSemidurable->SetActive(_isSemidurableEnabled);
    }
}

void BoosterItemCell::OnSemidurableFinished(const std::string& key) {
    if (key != _boosterResourceKey) {
        return;
    }
    // Cleared without asking the manager again, which stops Update from writing the countdown.
    _isSemidurableEnabled = false;
    if (_containerSemidurable) {
        _containerSemidurable->SetActive(false);
    }
}

void BoosterItemCell::Update() {
    if (_isSemidurableEnabled && _textSemidurable) {
        // Worked out afresh from the finish stamp, so skipped frames cause no drift: a finish of
        // 1000 at a present stamp of 940 leaves 60.
        const auto left = static_cast<float>(_timeStampFinish - Tessaro::Utils::TimeUtils::Timestamp());
        _textSemidurable->SetText(Tessaro::Utils::TimeUtils::FormatTime(left, false));
    }
}

// The manager's events hold callbacks bound to this cell, so they must go before the cell does.
// The test is the same as in SetUpSemidurable, which did the subscribing.
void BoosterItemCell::OnDestroy() {
    if (_boosterManager && _boosterManager->SemidurablesManager) {
        const Ref<SemidurablesManager> timed = _boosterManager->SemidurablesManager;
        timed->OnSemidurableItemStarted.RemoveAllOf(this);
        timed->OnSemidurableItemFinished.RemoveAllOf(this);
        timed->OnSemidurableItemUpdated.RemoveAllOf(this);
    }
}

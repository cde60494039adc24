/*
 * Fills one row of the core missions list and carries its taps and its completion animation. The
 * holder finds the cell and calls InitData before any UpdateView. Cells are reused, so a view also
 * has to undo what the previous mission left on them. A tap travels from the button to the cell,
 * waits a frame there, and goes on through the holder to its listener. At completion the slide-out
 * ends by showing the button again and running the callback stored at its start.
 */
#include "game/meta/missions/cells/mission_core_cell.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/missions/cells/mission_cell_moves.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/localization_keys.h"

#include <algorithm>

using namespace Velder;

namespace {

/// The room that a name keeps before the button, where no egg stands between them.
constexpr float TitleGapBeforeTheButton = 16;

} // namespace
using VelderEntityUtils::SetActive;

void ScrollViewMissionCoreCellButton::Describe(TypeBuilder<ScrollViewMissionCoreCellButton>& type) {
    type.Method("OnClick", &ScrollViewMissionCoreCellButton::OnClick);
}
VELDER_REGISTER(ScrollViewMissionCoreCellButton);

// Reports the id that ConfigureMissionItem stored last, so a reused button speaks for the mission
// it shows now.
void ScrollViewMissionCoreCellButton::OnClick() {
    if (OnMissionClicked) {
        OnMissionClicked(MissionId);
    }
}

void MissionCoreCell::Describe(TypeBuilder<MissionCoreCell>& type) {
    type.Field("title", &MissionCoreCell::_title);
    type.Field("textButtonAction", &MissionCoreCell::_textButtonAction);
    type.Field("button", &MissionCoreCell::_button);
    type.Field("iconMission", &MissionCoreCell::_iconMission);
    type.Field("atlas", &MissionCoreCell::_atlas);
    type.Field("newLabel", &MissionCoreCell::_newLabel);
    type.Field("nameRequiredBackgroundAsset", &MissionCoreCell::_nameRequiredBackgroundAsset);
    type.Field("rewardBackgroundAsset", &MissionCoreCell::_rewardBackgroundAsset);
    type.Field("completedCheck", &MissionCoreCell::_completedCheck);
    type.Field("rewardEgg", &MissionCoreCell::_rewardEgg);
    type.Field("rewardLabel", &MissionCoreCell::_rewardLabel);
}
VELDER_REGISTER(MissionCoreCell);

using MissionCellMoves::IsHatcheryBusy;

// Falls back to the key itself once the localization is gone, so the label still has a text.
std::string MissionCoreCell::Text(const std::string& key) const {
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    return localization ? localization->Get(key) : key;
}

void MissionCoreCell::InitData(Weak<Tessaro::Locale::Localization> localization,
                               const Ref<PlayerManager>& playerManager) {
    _localization = localization;
    // Without a player manager the weak managers are left as they were; an empty hatching manager
    // makes the hatchery count as free in ConfigureMissionItem.
    if (playerManager) {
        _hatchingManager = playerManager->HatchingManager;
        _breedingManager = playerManager->BreedingManager;
    }
    _rectTransform = GetTransform().As<RectTransform>();
    SetActive(_completedCheck, false);
}

void MissionCoreCell::UpdateView(const MissionCoreCellItemModel& model) {
    if (_title) {
        _title->SetText(model.Name);
    }
    if (_iconMission) {
        // An empty path clears the sprite, otherwise a reused cell would keep the icon of the
        // mission before.
        const Ref<Sprite> icon = model.MissionIcon.empty() ? nullptr : Resources::Load<Sprite>(model.MissionIcon);
        _iconMission->SetSprite(icon);
        _iconMission->SetPreserveAspect(true);
    }
    if (model.New) {
        CreateNewRibbon();
    } else {
        HideNewRibbon();
    }
    ShowReward(model.DragonTypeModelReward);
    ConfigureMissionItem(model);
}

// Shows the egg and its label only for a mission that gives a dragon. The title is fitted before
// the early return, because a row without an egg needs its wider title set too.
void MissionCoreCell::ShowReward(const Ref<DragonTypeModel>& reward) {
    SetActive(_rewardEgg, reward != nullptr);
    SetActive(_rewardLabel, reward != nullptr);
    FitTitleBesideReward(reward != nullptr);
    if (!reward) {
        return;
    }
    if (_rewardEgg) {
        _rewardEgg->SetSprite(DragonUIUtils::CreateEggDragonPortrait(reward));
        _rewardEgg->SetPreserveAspect(true);
    }
    if (_rewardLabel) {
        _rewardLabel->SetText(Text(LocalizationKeys::kMissionButtonRewardDragonKey));
    }
}

void MissionCoreCell::FitTitleBesideReward(bool rewardShown) {
    if (!_title || !_button) {
        return;
    }
    // The button and the name's right side both hang from the cell's right edge.
    const Ref<RectTransform> title = _title->GetComponent<RectTransform>();
    // Stored once, ahead of the first write below. From then on OffsetMax holds a fitted value,
    // and reading it again would turn a widened title into the template.
    if (!_titleRightBesideReward) {
        _titleRightBesideReward = title->OffsetMax().x;
    }
    const float besideButton = _button->GetComponent<RectTransform>()->OffsetMin().x - TitleGapBeforeTheButton;
    // With the template at -200 and the button's left side at -120, the room ends at -136: the
    // name stops at -200 beside an egg and at -136 without one. The max keeps the title from
    // getting narrower than the template when the button stands further left.
    const float right = rewardShown ? *_titleRightBesideReward : std::max(*_titleRightBesideReward, besideButton);
    title->SetOffsetMax({right, title->OffsetMax().y});
}

void MissionCoreCell::CreateNewRibbon() {
    SetActive(_rewardBackgroundAsset, true);
    if (_newLabel) {
        _newLabel->SetText(Text(LocalizationKeys::kMissionButtonNewKey));
    }
    if (_rewardBackgroundAsset && _atlas) {
        _rewardBackgroundAsset->SetSprite(_atlas->GetSprite(_nameRequiredBackgroundAsset));
    }
}

void MissionCoreCell::HideNewRibbon() {
    SetActive(_rewardBackgroundAsset, false);
}

void MissionCoreCell::ShowActionLabel(const char* key) {
    if (_textButtonAction) {
        _textButtonAction->Entity()->SetActive(true);
        _textButtonAction->SetText(Text(key));
    }
}

// Picks the hint beside the button, where the first matching case wins: a finished mission whose
// egg waits, then a required dragon, then a rewarded dragon, then a building. The label and the
// hatching flag are reset first, since several paths set neither and the cell may have shown
// another mission before.
void MissionCoreCell::ConfigureMissionItem(const MissionCoreCellItemModel& model) {
    SetActive(_textButtonAction, false);
    _hatchesNeededDragon = false;
    const Ref<HatchingManager> hatching = _hatchingManager;
    // Done, its egg waits for the hatchery: whatever the mission asked for is had.
    const bool eggWaits = model.DragonTypeModelReward && model.Resources >= model.Steps && IsHatcheryBusy(hatching);
    if (eggWaits) {
        ShowActionLabel(LocalizationKeys::kMissionButtonHatchDragonKey);
    } else if (model.DragonTypeModelRequirement) {
        if (model.MissingRequirement) {
            // Only the egg of the required dragon itself counts; another dragon's egg still leaves
            // the hint at Breed. The busy check comes first because it also rules out a null
            // manager.
            const bool hatchesIt =
                IsHatcheryBusy(hatching) && hatching->HatchingDragonId() == model.DragonTypeModelRequirement->Id;
            _hatchesNeededDragon = hatchesIt;
            ShowActionLabel(hatchesIt ? LocalizationKeys::kMissionButtonHatchDragonKey
                                      : LocalizationKeys::kMissionButtonBreedStateKey);
        }
    } else if (model.DragonTypeModelReward) {
        if (IsHatcheryBusy(hatching)) {
            ShowActionLabel(LocalizationKeys::kMissionButtonHatchDragonKey);
        }
    } else if (!model.BuildingTypeRequirement.empty() && model.MissingRequirement) {
        ShowActionLabel(LocalizationKeys::kMissionButtonRestoreBuildingKey);
    }
    const std::string id = std::to_string(model.Id);
    Entity()->SetName(kNameMissionButton + id);
    if (_button) {
        _button->MissionId = model.Id;
        _button->Entity()->SetName(kNameButton + id);
        _button->OnMissionClicked = {this, &MissionCoreCell::OnButtonPress};
    }
}

void MissionCoreCell::OnButtonPress(int missionId) {
    StartRoutine(OnButtonPressedDelayed(this, missionId));
}

// Static, with the cell held weakly across the frame, so that the routine keeps no destroyed cell
// in use. The listener is looked up after the wait as well.
Routine MissionCoreCell::OnButtonPressedDelayed(Weak<MissionCoreCell> cell, int missionId) {
    co_yield NextFrame{};
    const Ref<MissionCoreCell> self = cell;
    if (self && self->OnButtonPressed) {
        self->OnButtonPressed(missionId);
    }
}

// The duration argument is ignored: the tick takes kTickScaleDuration, 0.15 seconds, once `delay`
// has passed.
void MissionCoreCell::ShowCellCompletionCheck(float, float delay) {
    MissionCellMoves::PopCompletionTick(*this, _button, _completedCheck, delay, kTickScaleDuration);
}

// The callback is stored before the slide starts, because OnMoveCompleted takes it from the field.
// Another call before the slide has ended replaces it.
void MissionCoreCell::TriggerCompletedAnimation(Callback<> completedCallback) {
    _tweenAnimationFinishedCallback = std::move(completedCallback);
    MissionCellMoves::SlideOut(*this, kCompleteMoveDuration, {this, &MissionCoreCell::OnMoveCompleted});
}

void MissionCoreCell::OnMoveCompleted() {
    MissionCellMoves::ComeBack(_button, _completedCheck, _tweenAnimationFinishedCallback);
}

// 0 is the answer without a button, and also what a button holds until its first view.
int MissionCoreCell::MissionId() const {
    return _button ? _button->MissionId : 0;
}

Ref<VelderEntity> MissionCoreCell::NeededDragon() const {
    return _iconMission ? Ref<VelderEntity>(_iconMission->Entity()) : nullptr;
}

void MissionCoreCellItemViews::CollectViews() {
    _missionCell = root ? root->Entity()->GetComponent<MissionCoreCell>() : nullptr;
    if (!_missionCell) {
        return;
    }
    _missionCell->InitData(_localization, _playerManager.Get());
    // The handler reads OnButtonPress when the tap arrives, so the list can set or change it after
    // this call.
    _missionCell->OnButtonPressed = Velder::Callback<int>(this, [this](int id) {
        if (OnButtonPress) {
            OnButtonPress(id);
        }
    });
}

void MissionCoreCellItemViews::UpdateView(const MissionCoreCellItemModel& model) {
    if (_missionCell) {
        _missionCell->UpdateView(model);
    }
}

void MissionCoreCellItemViews::ShowCellCompletionCheck(float duration, float delay) {
    if (_missionCell) {
        _missionCell->ShowCellCompletionCheck(duration, delay);
    }
}

// Without a cell nothing slides, and the callback is not called either.
void MissionCoreCellItemViews::TriggerCompletedAnimation(Callback<> callback) {
    if (_missionCell) {
        _missionCell->TriggerCompletedAnimation(std::move(callback));
    }
}

int MissionCoreCellItemViews::MissionId() const {
    return _missionCell ? _missionCell->MissionId() : 0;
}

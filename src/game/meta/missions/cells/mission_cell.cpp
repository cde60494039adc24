/*
 * Fills one row of the missions list from a model and reports taps on it. The holder finds the
 * cell, hands it its services through InitData and relays its presses; UpdateView may then run
 * again and again with other models, so each part it touches is reset before it is set. The places
 * of the parts are remembered from the template at the first view, and both screen orientations
 * are computed from them. A tap travels from the button to the cell, waits a frame, and leaves
 * with the mission's id and the star's target position.
 */
#include "game/meta/missions/cells/mission_cell.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/instantiate.h"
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
#include "game/meta/missions/popups/mission_scroll_view.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/localization_keys.h"

#include <algorithm>

using namespace Velder;
using VelderEntityUtils::SetActive;

namespace {

/// The room that a name keeps before the button, where no dragon's portrait stands between them.
constexpr float TitleGapBeforeTheButton = 16;
/// How much narrower the button stands upright, where the cell is narrower: the portrait moves up to it by as much.
constexpr float UprightButtonNarrowing = 40;
/// How much smaller the mission's icon stands upright, and how much nearer the cell's edge; the name's left side
/// follows it. With the button's room, a long name beside the portrait then reads on two lines at its full size, or
/// nearly.
constexpr float UprightIconShrinking = 12;
constexpr float UprightIconShift = 8;
// An icon that shrinks about its centre gives up half of the 12 on its right side, so the name
// gains 8 + 6 = 14 units.
constexpr float UprightRoomBesideTheIcon = UprightIconShift + UprightIconShrinking / 2;

// A square screen counts as across.
bool ScreenIsUpright() {
    return Screen::Height() > Screen::Width();
}

// Leaves y alone, and does nothing for an empty entity or one without a rect, so optional parts of
// the template need no check by the caller.
void SetAnchoredX(const Ref<VelderEntity>& entity, float x) {
    if (const Ref<RectTransform> rect = entity ? entity->GetComponent<RectTransform>() : nullptr) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
}

// The 0 for an absent part is harmless, since SetAnchoredX skips the same part when the places are
// applied.
float AnchoredX(const Ref<VelderEntity>& entity) {
    const Ref<RectTransform> rect = entity ? entity->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition().x : 0;
}

} // namespace

void ScrollViewMissionCellButton::Describe(TypeBuilder<ScrollViewMissionCellButton>& type) {
    type.Method("OnClick", &ScrollViewMissionCellButton::OnClick);
}
VELDER_REGISTER(ScrollViewMissionCellButton);

void ScrollViewMissionCellButton::OnClick() {
    // ConfigureMissionItem sets the listener, so a tap before the cell's first view does nothing.
    if (OnMissionClicked) {
        OnMissionClicked(MissionId);
    }
}

void MissionCell::Describe(TypeBuilder<MissionCell>& type) {
    type.Field("title", &MissionCell::_title);
    type.Field("amount", &MissionCell::_amount);
    type.Field("textButtonAction", &MissionCell::_textButtonAction);
    type.Field("button", &MissionCell::_button);
    type.Field("horizontalLayout", &MissionCell::_horizontalLayout);
    type.Field("dragonPortrait", &MissionCell::_dragonPortrait);
    type.Field("lockedMaterial", &MissionCell::_lockedMaterial);
    type.Field("containerMissionDragon", &MissionCell::_containerMissionDragon);
    type.Field("containerStarRequirement", &MissionCell::_containerStarRequirement);
    type.Field("dummyPointRequireDragon", &MissionCell::_dummyPointRequireDragon);
    type.Field("iconMission", &MissionCell::_iconMission);
    type.Field("atlas", &MissionCell::_atlas);
    type.Field("filledMission", &MissionCell::_filledMission);
    type.Field("amountMissionsCompleted", &MissionCell::_amountMissionsCompleted);
    type.Field("requiredLabel", &MissionCell::_requiredLabel);
    type.Field("nameRequiredBackgroundAsset", &MissionCell::_nameRequiredBackgroundAsset);
    type.Field("nameRewardBackgroundAsset", &MissionCell::_nameRewardBackgroundAsset);
    type.Field("rewardBackgroundAsset", &MissionCell::_rewardBackgroundAsset);
    type.Field("stepsCompletedContainer", &MissionCell::_stepsCompletedContainer);
    type.Field("completedCheck", &MissionCell::_completedCheck);
    type.Field("starTarget", &MissionCell::_starTarget);
}
VELDER_REGISTER(MissionCell);

using MissionCellMoves::IsHatcheryBusy;

std::string MissionCell::Text(const std::string& key) const {
    const Ref<Tessaro::Locale::Localization> localization = _localization;
    // Once the localization is gone the key itself is shown, rather than an empty label.
    return localization ? localization->Get(key) : key;
}

void MissionCell::InitData(Weak<Tessaro::Locale::Localization> localization, const Ref<PlayerManager>& playerManager) {
    _localization = localization;
    _playerManager = playerManager;
    if (playerManager) {
        _hatchingManager = playerManager->HatchingManager;
    }
    if (_button) {
        // Must be read while the button still stands where the template puts it:
        // ResetOffsetPositionByDragon goes back to this height, and after a dragon was shown it
        // would be the shifted one.
        _startPositionRequireDragon = _button->GetTransform()->LocalPosition();
    }
    SetActive(_completedCheck, false);
}

void MissionCell::UpdateView(const MissionCellItemModel& model) {
    if (_title) {
        _title->SetText(model.Name);
    }
    if (_amount) {
        _amount->SetText(std::to_string(model.Cost));
    }
    if (_iconMission) {
        // A mission without an icon clears the sprite, or a reused cell would keep the icon of the
        // mission before.
        const Ref<Sprite> icon = model.MissionIcon.empty() ? nullptr : Resources::Load<Sprite>(model.MissionIcon);
        _iconMission->SetSprite(icon);
        _iconMission->SetPreserveAspect(true);
    }
    if (_dragonPortrait) {
        // Removes the locked look that an earlier model may have left; only CreateDragonRequired
        // puts it back.
        _dragonPortrait->SetMaterial(nullptr);
    }
    ConfigureStepsCompleted(model);
    // Asks what the player owns now, not the model's MissingRequirement. A required dragon that is
    // already owned thus gives way to the reward's portrait, or to none.
    const bool requiredMissing =
        model.DragonTypeModelRequirement &&
        !MissionScrollView::IsDragonObtained(_playerManager.Get(), model.DragonTypeModelRequirement->Id);
    // Goes before the branches, because FitTitleBesideDragon needs the remembered places and reads
    // the button's left edge as placed here.
    PlaceBesideTheButton();
    // The requirement wins where a mission both asks for a dragon and gives one, as there is a
    // single portrait for the two.
    if (requiredMissing) {
        CreateDragonRequired(model);
        SetOffsetPositionByDragon();
        SetActive(_containerMissionDragon, true);
        FitTitleBesideDragon(true);
    } else if (model.DragonTypeModelReward) {
        CreateDragonReward(model);
        SetOffsetPositionByDragon();
        SetActive(_containerMissionDragon, true);
        FitTitleBesideDragon(true);
    } else {
        ResetOffsetPositionByDragon();
        SetActive(_containerMissionDragon, false);
        FitTitleBesideDragon(false);
    }
    ConfigureMissionItem(model);
}

void MissionCell::ConfigureStepsCompleted(const MissionCellItemModel& model) {
    if (!_horizontalLayout) {
        return;
    }
    // Clears the old pips from the front and keeps the last child, which is the counter's
    // container once a row has been built. Detaching lowers ChildCount at once; the loop relies on
    // that and not on when Destroy takes effect.
    while (_horizontalLayout->ChildCount() > 1) {
        const Ref<VelderEntity> first = _horizontalLayout->Child(0)->Entity();
        first->GetTransform()->SetParent(nullptr);
        Destroy(first);
    }
    // A mission of a single step, or of none, shows no row of steps.
    if (model.Steps < 2) {
        _horizontalLayout->Entity()->SetActive(false);
        return;
    }
    _horizontalLayout->Entity()->SetActive(true);
    for (int i = 0; i < model.Steps && _filledMission; ++i) {
        const Ref<VelderEntity> pip = Instantiate(_filledMission);
        // The pip's first child is its filling. With 5 steps and 2 done, pips 0 and 1 keep it and
        // pips 2 to 4 have it hidden.
        if (i >= model.Resources && pip->GetTransform()->ChildCount() > 0) {
            pip->GetTransform()->Child(0)->Entity()->SetActive(false);
        }
        pip->SetActive(true);
        pip->GetTransform()->SetParent(_horizontalLayout, false);
    }
    if (_stepsCompletedContainer) {
        // New pips are added behind the container. Moving it to the end shows it after them and
        // spares it from the next clearing.
        _stepsCompletedContainer->GetTransform()->SetAsLastSibling();
    }
    if (_amountMissionsCompleted) {
        const Ref<Tessaro::Locale::Localization> localization = _localization;
        const std::string done = std::to_string(model.Resources);
        const std::string all = std::to_string(model.Steps);
        // Without localization the count is put together plainly, such as "2/5".
        _amountMissionsCompleted->SetText(
            localization ? localization->GetWithParams(LocalizationKeys::kMissionsAmountCompleteKey, done, all)
                         : done + "/" + all);
    }
}

// The model must have a required dragon; UpdateView calls this only when it does.
void MissionCell::CreateDragonRequired(const MissionCellItemModel& model) {
    if (_dragonPortrait) {
        _dragonPortrait->SetSprite(
            DragonUIUtils::CreateDragonPortrait(model.DragonTypeModelRequirement->AssetNamePortrait));
        if (model.MissingRequirement && _lockedMaterial) {
            // A copy, so that this portrait does not share the material with the other cells.
            _dragonPortrait->SetMaterial(_lockedMaterial->Copy());
        }
    }
    if (_rewardBackgroundAsset && _atlas) {
        _rewardBackgroundAsset->SetSprite(_atlas->GetSprite(_nameRequiredBackgroundAsset));
    }
    if (_requiredLabel) {
        _requiredLabel->SetText(Text(LocalizationKeys::kMissionButtonRequireDragonKey));
    }
}

// The model must have a reward dragon, which UpdateView has checked.
void MissionCell::CreateDragonReward(const MissionCellItemModel& model) {
    if (_dragonPortrait) {
        _dragonPortrait->SetSprite(DragonUIUtils::CreateEggDragonPortrait(model.DragonTypeModelReward));
        _dragonPortrait->SetPreserveAspect(true);
    }
    if (_requiredLabel) {
        _requiredLabel->SetText(Text(LocalizationKeys::kMissionButtonRewardDragonKey));
    }
    if (_rewardBackgroundAsset && _atlas) {
        _rewardBackgroundAsset->SetSprite(_atlas->GetSprite(_nameRewardBackgroundAsset));
    }
}

void MissionCell::SetOffsetPositionByDragon() {
    if (_button && _dummyPointRequireDragon) {
        // Takes only the height from the dummy point. The x belongs to PlaceBesideTheButton, which
        // may have shifted it for an upright screen.
        const Vector3 at = _button->GetTransform()->LocalPosition();
        _button->GetTransform()->SetLocalPosition(
            {at.x, _dummyPointRequireDragon->GetTransform()->LocalPosition().y, at.z});
    }
}

void MissionCell::ResetOffsetPositionByDragon() {
    if (_button) {
        // Restores the height alone, since going back to the starting x would undo the upright
        // placing.
        const Vector3 at = _button->GetTransform()->LocalPosition();
        _button->GetTransform()->SetLocalPosition({at.x, _startPositionRequireDragon.y, at.z});
    }
}

void MissionCell::PlaceBesideTheButton() {
    if (!_title || !_button) {
        return;
    }
    // The button, the portrait and the name's right side all hang from the cell's right edge.
    const Ref<RectTransform> button = _button->GetComponent<RectTransform>();
    const Ref<RectTransform> steps = _horizontalLayout.As<RectTransform>();
    const Ref<RectTransform> title = _title->GetComponent<RectTransform>();
    const Ref<RectTransform> icon = _iconMission ? _iconMission->GetComponent<RectTransform>() : nullptr;
    // Taken once, from the untouched template. Reading the places again after an upright placing
    // would add the same shifts a second time.
    if (!_across) {
        _across = PlacesAcross{.titleRightBesideDragon = title->OffsetMax().x,
                               .buttonWidth = button->SizeDelta().x,
                               .buttonX = button->AnchoredPosition().x,
                               .dragonX = AnchoredX(_containerMissionDragon),
                               .checkX = AnchoredX(_completedCheck ? _completedCheck->Entity() : nullptr),
                               .dummyX = AnchoredX(_dummyPointRequireDragon),
                               .stepsRight = steps ? steps->OffsetMax().x : 0,
                               .titleLeft = title->OffsetMin().x,
                               .stepsLeft = steps ? steps->OffsetMin().x : 0,
                               .iconX = icon ? icon->AnchoredPosition().x : 0,
                               .iconSize = icon ? icon->SizeDelta().x : 0};
    }
    // Stored for FitTitleBesideDragon, and for Update to notice when the screen turns.
    _placedUpright = ScreenIsUpright();
    // With its pivot in the middle, a button that loses 40 in width moves right by 20 to keep its
    // right edge. One 200 wide at x -110 spans -210 to -10; at 160 wide and x -90 it spans -170 to
    // -10.
    const float narrowing = _placedUpright ? UprightButtonNarrowing : 0;
    button->SetSizeDelta({_across->buttonWidth - narrowing, button->SizeDelta().y});
    button->SetAnchoredPosition({_across->buttonX + narrowing / 2, button->AnchoredPosition().y});
    // The tick and the dummy point go with the button's centre, so they move by half.
    SetAnchoredX(_completedCheck ? _completedCheck->Entity() : nullptr, _across->checkX + narrowing / 2);
    SetAnchoredX(_dummyPointRequireDragon, _across->dummyX + narrowing / 2);
    // The portrait stands left of the button, whose left edge has moved by the whole narrowing, so
    // it moves by all of it.
    SetAnchoredX(_containerMissionDragon, _across->dragonX + narrowing);
    const float shrinking = _placedUpright ? UprightIconShrinking : 0;
    if (icon) {
        icon->SetAnchoredPosition(
            {_across->iconX - (_placedUpright ? UprightIconShift : 0), icon->AnchoredPosition().y});
        // Both sides come from the remembered width, which makes the icon square.
        icon->SetSizeDelta(Vector2::One * (_across->iconSize - shrinking));
    }
    const float besideIcon = _placedUpright ? UprightRoomBesideTheIcon : 0;
    // The name starts further left by the room that the icon gave up. Its right side is left to
    // FitTitleBesideDragon, which has to follow each placing.
    title->SetOffsetMin({_across->titleLeft - besideIcon, title->OffsetMin().y});
    // The steps stand under the name, as wide.
    if (steps) {
        steps->SetOffsetMin({_across->stepsLeft - besideIcon, steps->OffsetMin().y});
        steps->SetOffsetMax({_across->stepsRight + narrowing, steps->OffsetMax().y});
    }
}

void MissionCell::Update() {
    // Nothing is placed before the first view, and after it only a change of orientation causes
    // work.
    if (_across && _placedUpright != ScreenIsUpright()) {
        PlaceBesideTheButton();
        // The model is not kept, so the portrait's own active flag tells whether the name has to
        // keep clear of it.
        FitTitleBesideDragon(_containerMissionDragon && _containerMissionDragon->IsActiveSelf());
    }
}

void MissionCell::FitTitleBesideDragon(bool dragonShown) {
    if (!_title || !_button || !_across) {
        return;
    }
    const Ref<RectTransform> title = _title->GetComponent<RectTransform>();
    const float besideDragon = _across->titleRightBesideDragon + (_placedUpright ? UprightButtonNarrowing : 0);
    // The button's left edge less the gap, counted like the name's right side from the cell's
    // right edge: -210 gives -226.
    const float besideButton = _button->GetComponent<RectTransform>()->OffsetMin().x - TitleGapBeforeTheButton;
    // These offsets are negative towards the left, so the greater one leaves more room. With -300
    // beside the dragon and -226 beside the button, the name ends at -300 with a portrait and at
    // -226 without. The maximum keeps it from becoming narrower than beside a portrait.
    const float right = dragonShown ? besideDragon : std::max(besideDragon, besideButton);
    title->SetOffsetMax({right, title->OffsetMax().y});
}

// The action's label and the star cost take turns on the button: showing the one hides the other.
void MissionCell::ShowActionLabel(const char* key) {
    if (_textButtonAction) {
        _textButtonAction->Entity()->SetActive(true);
        _textButtonAction->SetText(Text(key));
    }
    SetActive(_containerStarRequirement, false);
}

void MissionCell::ConfigureMissionItem(const MissionCellItemModel& model) {
    // Starts from the plain state, star cost shown and label hidden, so that nothing of the
    // previous mission remains when neither branch below applies.
    SetActive(_textButtonAction, false);
    SetActive(_containerStarRequirement, true);
    _hatchesNeededDragon = false;
    const Ref<HatchingManager> hatching = _hatchingManager;
    // Uses the model's flag, unlike the choice of portrait in UpdateView, which asks the player
    // manager.
    if (model.DragonTypeModelRequirement && model.MissingRequirement) {
        // The id is read only while the hatchery is busy. If dragon 7 is needed, an egg of 7 makes
        // the button say Hatch; an egg of 9, or an idle hatchery, makes it say Breed.
        const bool hatchesIt =
            IsHatcheryBusy(hatching) && hatching->HatchingDragonId() == model.DragonTypeModelRequirement->Id;
        _hatchesNeededDragon = hatchesIt;
        ShowActionLabel(hatchesIt ? LocalizationKeys::kMissionButtonHatchDragonKey
                                  : LocalizationKeys::kMissionButtonBreedStateKey);
    } else if (model.DragonTypeModelReward && IsHatcheryBusy(hatching)) {
        // Also with its dragon at hand: the egg waits for the hatchery, where a tap leads, and no star is asked for.
        ShowActionLabel(LocalizationKeys::kMissionButtonHatchDragonKey);
    }
    // The entities are named by mission, such as mission_12 and mission_button_12. A cell that
    // gets another mission is renamed, so a search by name finds the cell that shows the mission
    // now.
    const std::string id = std::to_string(model.Id);
    Entity()->SetName(kNameMissionButton + id);
    if (_button) {
        _button->MissionId = model.Id;
        _button->Entity()->SetName(kNameButton + id);
        _button->OnMissionClicked = {this, &MissionCell::OnButtonPress};
    }
}

void MissionCell::OnButtonPress(int missionId) {
    StartRoutine(OnButtonPressedDelayed(this, missionId));
}

// Static and given a weak reference, because the cell may be destroyed during the frame's wait.
// The mission's id is passed by value, so a cell that shows another mission by then still reports
// the one tapped.
Routine MissionCell::OnButtonPressedDelayed(Weak<MissionCell> cell, int missionId) {
    co_yield NextFrame{};
    // Held strongly from here on, so the cell outlives the listener even if that removes it from
    // the list.
    const Ref<MissionCell> self = cell;
    if (self && self->OnButtonPressed) {
        // Read after the wait, so it is the target's place at the time of the call; without a
        // target it is the zero vector.
        const Vector3 star = self->_starTarget ? self->_starTarget->GetTransform()->Position() : Vector3{};
        self->OnButtonPressed(missionId, star);
    }
}

void MissionCell::ShowCellCompletionCheck(float, float delay) {
    MissionCellMoves::PopCompletionTick(*this, _button, _completedCheck, delay, kTickScaleDuration);
}

void MissionCell::TriggerCompletedAnimation(Callback<> completedCallback) {
    // Kept in a field because the slide ends later, in OnMoveCompleted. A second call before then
    // replaces the first callback.
    _tweenAnimationFinishedCallback = std::move(completedCallback);
    MissionCellMoves::SlideOut(*this, kCompleteMoveDuration, {this, &MissionCell::OnMoveCompleted});
}

void MissionCell::OnMoveCompleted() {
    // The caller's callback is handed on to the return move and not run here.
    MissionCellMoves::ComeBack(_button, _completedCheck, _tweenAnimationFinishedCallback);
}

int MissionCell::MissionId() const {
    // Also 0 before the first view, as that is the button's initial id.
    return _button ? _button->MissionId : 0;
}

void MissionCellItemViews::CollectViews() {
    // The cell is looked for on the root entity itself, not among its children. Without one the
    // holder stays empty and MissionId gives 0.
    _missionCell = root ? root->Entity()->GetComponent<MissionCell>() : nullptr;
    if (!_missionCell) {
        return;
    }
    // Comes before any UpdateView, while the button is still at the height that InitData records.
    _missionCell->InitData(_localization, _playerManager.Get());
    // OnButtonPress is looked up at the time of the tap, so the list may set or change it after
    // the views were collected.
    _missionCell->OnButtonPressed = Velder::Callback<int, Vector3>(this, [this](int id, Vector3 at) {
        if (OnButtonPress) {
            OnButtonPress(id, at);
        }
    });
}

int MissionCellItemViews::MissionId() const {
    return _missionCell ? _missionCell->MissionId() : 0;
}

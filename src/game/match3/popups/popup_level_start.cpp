/*
 * Fills the start popup of a level from the level's table row and the booster offers, then either
 * launches the level or leaves. Init has to run first: it stores the managers, builds the booster
 * and goal cells, and creates the coin bar that the appear, disappear and destroy hooks show, hide
 * and release. A click on a booster cell ends in a tooltip, a purchase popup or a toggled
 * selection, depending on unlock level and stock. The selection lives in the cells themselves, and
 * onPlayLevel reads it back from _boosterItemList before it asks for the change of scene.
 */
#include "game/match3/popups/popup_level_start.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tween_animation.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/popups/goal_item_cell.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/economy/store/zarn_store_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

VELDER_REGISTER(BoosterTooltipInfo);
VELDER_REGISTER(PopupLevelStart);

void BoosterTooltipInfo::Describe(TypeBuilder<BoosterTooltipInfo>& type) {
    type.Field("BoosterId", &BoosterTooltipInfo::BoosterId);
    type.Field("LocalizationKey", &BoosterTooltipInfo::LocalizationKey);
}

// Each string is given apart from the member it stands for, so renaming a member leaves the
// registered name as it was until the string is changed too.
void PopupLevelStart::Describe(TypeBuilder<PopupLevelStart>& type) {
    type.Field("_goalItem", &PopupLevelStart::_goalItem);
    type.Field("_boosterItem", &PopupLevelStart::_boosterItem);
    type.Field("_containerGoalItems", &PopupLevelStart::_containerGoalItems);
    type.Field("_containerBoosterItems", &PopupLevelStart::_containerBoosterItems);
    type.Field("_playAgainTransform", &PopupLevelStart::_playAgainTransform);
    type.Field("_dragonHappyContainer", &PopupLevelStart::_dragonHappyContainer);
    type.Field("_labelLooseLife", &PopupLevelStart::_labelLooseLife);
    type.Field("_labelInfiniteLife", &PopupLevelStart::_labelInfiniteLife);
    type.Field("_tooltipVelderEntity", &PopupLevelStart::_tooltipVelderEntity);
    type.Field("_tooltipHideVelderEntity", &PopupLevelStart::_tooltipHideVelderEntity);
    type.Field("_tooltipAnimation", &PopupLevelStart::_tooltipAnimation);
    type.Field("_tooltipText", &PopupLevelStart::_tooltipText);
    type.Field("_offset", &PopupLevelStart::_offset);
    type.Field("_textNormal", &PopupLevelStart::_textNormal);
    type.Field("_textHard", &PopupLevelStart::_textHard);
    type.Field("_boostersTooltipInfo", &PopupLevelStart::_boostersTooltipInfo);
    type.Field("_containerNormalLevel", &PopupLevelStart::_containerNormalLevel);
    type.Field("_containerHardLevel", &PopupLevelStart::_containerHardLevel);
    type.Field("_boostersCaption", &PopupLevelStart::_boostersCaption);
    type.Field("_boostersLockedKey", &PopupLevelStart::_boostersLockedKey);
    type.Method("onPlayLevel", &PopupLevelStart::onPlayLevel);
    type.Method("OnClose", &PopupLevelStart::OnClose);
    type.Method("OnQuit", &PopupLevelStart::OnQuit);
    type.Method("CloseTooltip", &PopupLevelStart::CloseTooltip);
}

namespace {

/// A copy of a template under a container, named after its place, as the layout groups of the popups expect.
template <class T>
Ref<T> AddCell(const Ref<T>& prefab, const Ref<Transform>& container, int index) {
    const Ref<T> cell = Velder::Instantiate(prefab);
    // The copy is switched on explicitly, so a template that is itself kept inactive still yields
    // an active cell.
    cell->Entity()->SetActive(true);
    // With index 2, a copy named "Cell(Clone)" becomes "Cell2"; a name without that suffix stays
    // as it is.
    cell->Entity()->SetName(Strings::Replace(cell->Entity()->Name(), "(Clone)", std::to_string(index)));
    cell->GetTransform()->SetParent(container, false);
    return cell;
}

} // namespace

// Outside the level editor storeManager must be set, as its offers are read without a check.
// playerManager and levels may be null: lives then count as limited, no tutorial is checked, and
// the level is shown as a normal one without goals.
void PopupLevelStart::Init(const Ref<UIStackController>& stack, const Ref<PlayerManager>& playerManager,
                           const Ref<BoostersManager>& boostersManager, const Ref<ZarnStoreManager>& storeManager,
                           const Ref<CoinsManager>& coinsManager, const Ref<PuzzleLevelsTypeModel>& levels,
                           const std::string& origin, int currentLevel, bool replayLevel) {
    _boosterItemList.clear();
    _localization = Services::Resolve<Localization>({}, nullptr);
    _boostersManager = boostersManager;
    _playerManager = playerManager;
    _storeManager = storeManager;
    _coinsManager = coinsManager;
    _stackController = stack;
    _tutorialManager = playerManager ? playerManager->TutorialManager : nullptr;
    _currentLevel = currentLevel;
    _replayLevel = replayLevel;
    _origin = origin;
    // The normal label is the default, so a level without a table row still gets its number
    // written.
    _text = _textNormal;
    _tooltipVelderEntity->SetActive(false);
    _tooltipHideVelderEntity->SetActive(false);

    // From the level editor this whole block is skipped: no cells, no goals and no level number.
    // The booster list then stays empty, and onPlayLevel consumes nothing.
    if (!LevelAssistant::fromLevelEditor) {
        int position = 0;
        for (const auto& [id, offer] : storeManager->Boosters()) {
            // A template without a booster cell offers no pre-boosters.
            if (!offer->IsPreBooster || !_boosterItem) {
                continue;
            }
            // The position counts just the offers that pass the filter, so the cells are numbered
            // without gaps. If the first of three offers is not a pre-booster, the other two
            // become 1 and 2, at list indices 0 and 1.
            const Ref<BoosterItemCell> cell = AddCell(_boosterItem, _containerBoosterItems, ++position);
            // The last argument is true while the booster is locked: at level 5 an offer with
            // LevelActivation 8 gives true, and one with 5 gives false.
            cell->Init(boostersManager, offer, currentLevel < offer->LevelActivation);
            cell->OnBoosterClicked.Add(this, &PopupLevelStart::OnBoosterClicked);
            _boosterItemList.push_back(cell);
        }
        // This has to follow the loop, since it judges by the cells collected in _boosterItemList.
        ShowBoostersCaption();

        const Ref<PuzzleLevelTypeModel> row = levels ? levels->GetPuzzleLevelById(currentLevel) : nullptr;
        if (row) {
            const std::pair<Match3ObjectiveType, int> objectives[] = {{row->Objective1Type, row->Objective1Amount},
                                                                      {row->Objective2Type, row->Objective2Amount},
                                                                      {row->Objective3Type, row->Objective3Amount}};
            const std::vector<std::string> levelGoals = GoalItemCell::LevelGoals("Levels/" + row->LevelPath);
            for (int i = 0; i < 3; ++i) {
                // An empty slot is skipped but keeps its number: with slots 1 and 3 in use, the
                // goal cells are numbered 1 and 3.
                if (objectives[i].first != Match3ObjectiveType::NONE) {
                    AddGoal(objectives[i].first, objectives[i].second, i + 1, levelGoals);
                }
            }
            GoalItemCell::AddTimeCell(_goalItem, _containerGoalItems, "Levels/" + row->LevelPath);
            if (row->IsHardLevel) {
                _text = _textHard;
            }
        }
        // A missing row counts as a normal level, so exactly one of the two containers is active.
        const bool hard = row && row->IsHardLevel;
        _containerHardLevel->SetActive(hard);
        _containerNormalLevel->SetActive(!hard);

        // The two life labels exclude each other. Where a manager is missing, the popup falls back
        // to the one that says a life can be lost.
        const bool unlimited = playerManager && playerManager->SemidurablesManager &&
                               playerManager->SemidurablesManager->IsSemidurableItemActive("l");
        _labelInfiniteLife->SetActive(unlimited);
        _labelLooseLife->SetActive(!unlimited);

        // This comes after the row has been read, because a hard level swaps _text for the other
        // label.
        _text->SetKey(kLevelKey, {std::to_string(currentLevel)});
    }

    _playAgainTransform->Entity()->SetActive(replayLevel);
    _dragonHappyContainer->Entity()->SetActive(!replayLevel);
    // The coins stand over the popup while it is open, as the booster popup opened from it shows them, so that a
    // booster bought there is seen paid for once that popup closes.
    DropCoins();
    // The former bar has just been released, so repeating Init leaves one bar at most.
    _coins = ResourceBarComponentUtils::CreateResourceTopBar(playerManager && playerManager->IsCoreDragons());
    if (_coins) {
        _coins->ShowOnlyGold();
        // Init may run before or after the popup begins to appear. If it has already begun,
        // OnAppearing found no bar to show, so the state is checked here; otherwise the bar stays
        // hidden until OnAppearing.
        ShowCoins(State() == ViewState::Appearing || State() == ViewState::Shown);
    }
    // The tutorial check waits until cells and labels are in place, and a replay goes without it.
    if (!replayLevel && _tutorialManager) {
        _tutorialManager->CheckTutorialsStartLevelPopup();
    }
}

// Without a caption or a key for the locked text, the caption keeps the text it has.
void PopupLevelStart::ShowBoostersCaption() {
    if (!_boostersCaption || _boostersLockedKey.empty()) {
        return;
    }
    // Stays empty when there are no cells, and the caption is then left alone. At level 3 with
    // activations 9, 5 and 12 it goes 9, 5, 5, and the caption names level 5.
    std::optional<int> firstUnlock;
    for (const Ref<BoosterItemCell>& cell : _boosterItemList) {
        const int activation = cell->BoosterItem()->LevelActivation;
        // One unlocked booster is enough to keep the usual caption, whatever the other cells say.
        if (_currentLevel >= activation) {
            return;
        }
        firstUnlock = std::min(firstUnlock.value_or(activation), activation);
    }
    if (firstUnlock) {
        _boostersCaption->SetKey(_boostersLockedKey, {std::to_string(*firstUnlock)});
    }
}

void PopupLevelStart::AddGoal(Match3ObjectiveType type, int amount, int index,
                              const std::vector<std::string>& levelGoals) {
    AddCell(_goalItem, _containerGoalItems, index)->Init(type, amount, false, levelGoals);
}

// The click brings just the id, so the cell is looked up in the list. The lock is tested before
// the stock: a booster that is owned but still locked shows its tooltip and cannot be selected. An
// id without a cell does nothing but play the sound.
void PopupLevelStart::OnBoosterClicked(const std::string& boosterId) {
    const auto found = std::ranges::find_if(
        _boosterItemList, [&](const Ref<BoosterItemCell>& cell) { return cell->BoosterId() == boosterId; });
    if (found != _boosterItemList.end()) {
        const Ref<BoosterItemCell>& cell = *found;
        const Ref<BoosterItem>& offer = cell->BoosterItem();
        if (_currentLevel < offer->LevelActivation) {
            // The distance from the start of the list is the cell's index, which ShowTooltip uses
            // for both the text and the anchor.
            ShowTooltip(static_cast<int>(found - _boosterItemList.begin()), offer->LevelActivation);
        } else if (_boostersManager->GetBoosterAmountByType(offer->BoosterType) < 1) {
            // The purchase popup reports back through BoosterBought, which refreshes the cell.
            Match3PopupUtils::CreatePopupBuyBoosters(_stackController.Get())
                ->Init(_stackController.Get(), _playerManager, _boostersManager, _coinsManager, offer,
                       {this, &PopupLevelStart::BoosterBought});
        } else {
            // This only toggles the choice; the booster is not taken from the stock until
            // onPlayLevel.
            cell->UpdateSelectedState(!cell->IsSelected());
        }
    }
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_booster");
    }
}

void PopupLevelStart::ShowTooltip(int index, int level) {
    // The template keeps one text for each cell; a cell beyond them shows none rather than another's.
    if (index >= static_cast<int>(_boostersTooltipInfo.size())) {
        return;
    }
    // Texts are matched to cells by position, not by BoosterId, so the template has to list them
    // in the order in which Init adds the cells.
    const std::string& key = _boostersTooltipInfo[index].LocalizationKey;
    const Ref<BoosterItemCell>& anchor = _boosterItemList[index];
    _tooltipHideVelderEntity->SetActive(true);
    _tooltipVelderEntity->SetActive(true);
    // The note stands on the line of the boosters' caption, which would show around it, cut at its ends.
    ShowBoostersCaptionLine(false);
    const Ref<Transform>& tooltip = _tooltipVelderEntity->GetTransform();
    tooltip->SetParent(anchor->GetTransform());
    // The offset below is added to the current local position, so the reset has to come first.
    // Without it, an offset of 40 would have grown to 80 at the second click on the same cell.
    Tessaro::Base::TransformExtension::ResetLocalTransform(tooltip);
    _tooltipText->SetKey(key, {std::to_string(level)});
    // This follows the reset, which would otherwise undo it. At zero scale nothing of the tooltip
    // is seen until its animation plays, and rewinding lets that start from the beginning at each
    // showing.
    tooltip->SetLocalScale(Vector3::Zero);
    tooltip->SetLocalPosition(tooltip->LocalPosition() + _offset);
    _tooltipAnimation->Rewind();
    _tooltipAnimation->Play();
}

// Undoes what ShowTooltip switched, caption included. The tooltip stays parented to its last cell,
// and the next showing moves it.
void PopupLevelStart::CloseTooltip() {
    _tooltipHideVelderEntity->SetActive(false);
    _tooltipVelderEntity->SetActive(false);
    ShowBoostersCaptionLine(true);
}

void PopupLevelStart::ShowBoostersCaptionLine(bool shown) const {
    if (_boostersCaption) {
        _boostersCaption->Entity()->SetActive(shown);
    }
}

void PopupLevelStart::BoosterBought(const std::string& boosterId) {
    for (const Ref<BoosterItemCell>& cell : _boosterItemList) {
        if (cell->BoosterId() == boosterId) {
            // The amount is read from the manager rather than handed in, so the purchase must be
            // booked before this callback is raised.
            cell->UpdateBoosterState(_boostersManager->GetBoosterAmountByType(cell->BoosterItem()->BoosterType));
            return;
        }
    }
}

// Settles the boosters, reports the funnel step and then asks for the change of scene, in that
// order, because the popup does not outlast the change.
void PopupLevelStart::onPlayLevel() {
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_play");
    }
    // On the map the board scene's session owner is gone: the boosters are those handed to this popup.
    for (const Ref<BoosterItemCell>& cell : _boosterItemList) {
        const BoostersManager::BoosterType type = cell->BoosterItem()->BoosterType;
        if (cell->IsSelected()) {
            _boostersManager->ConsumeBoosters(type, 1);
        }
        // Unselected cells are reported too, with false. With one cell selected and another not,
        // the first costs one booster and passes true, the second costs nothing and passes false.
        _boostersManager->ActivePreBooster(type, cell->IsSelected());
    }
    SendFunnel();
    if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        // The change of scene clears the screens and so destroys this popup: the start of the level must not
        // depend on it.
        transitions->GoToMatch3("Game", Callback<>::Unowned([level = _currentLevel, origin = _origin] {
                                    LevelAssistant::PlayLevel(level, origin);
                                }));
    }
}

// Levels 1 to 4 have a step of their own, level 2 for instance "10610"; any other level is tracked
// with an empty step.
void PopupLevelStart::SendFunnel() const {
    std::string step;
    switch (_currentLevel) {
    case 1:
        step = "10110";
        break;
    case 2:
        step = "10610";
        break;
    case 3:
        step = "11210";
        break;
    case 4:
        step = "12710";
        break;
    default:
        break;
    }
    if (const auto tracking = Services::Resolve<TrackManager>({}, nullptr)) {
        tracking->TrackFunnel(step, "M3Level");
    }
}

// On a replay, closing goes through OnQuit and on to the map; otherwise just this popup is popped.
// The back button arrives here as well, through Close.
void PopupLevelStart::OnClose() {
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_main");
    }
    if (_replayLevel) {
        OnQuit();
    } else if (_stackController) {
        _stackController->Pop();
    }
}

void PopupLevelStart::OnAppearing() {
    UIViewController::OnAppearing();
    ShowCoins(true);
}

void PopupLevelStart::OnDisappearing() {
    UIViewController::OnDisappearing();
    ShowCoins(false);
}

void PopupLevelStart::OnDestroyed() {
    DropCoins();
}

// Does nothing before Init has made the bar or after DropCoins has released it, so the view hooks
// may call it at any time.
void PopupLevelStart::ShowCoins(bool shown) const {
    if (_coins) {
        _coins->Entity()->SetActive(shown);
    }
}

void PopupLevelStart::DropCoins() {
    if (_coins) {
        Destroy(_coins->Entity());
        // Clearing the reference lets both Init and OnDestroyed call this, in any order, without
        // destroying the bar twice.
        _coins = nullptr;
    }
}

void PopupLevelStart::OnQuit() {
    // The bar is an entity apart from the stack's screens, so it is hidden here before the popup
    // is popped.
    ShowCoins(false);
    if (_stackController) {
        _stackController->PopImmediate();
    }
    // The tracker is only tested for presence. Where none is registered, the popup closes and the
    // scene stays.
    if (Services::Resolve<Tessaro::ServerEvents::IEventTracker>({}, nullptr)) {
        if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            transitions->GoToMap(_playerManager->CurrentCoreScene(), true);
        }
    }
}

// The text is taken by value, so the routine owns its copy and does not depend on the caller's
// string while it is suspended.
Routine PopupLevelStart::ShowNotification(std::string text, int level) {
    const Ref<Localization>& localization = UIAssistant::main->Localization();
    // The text is a localization key; the level is put into the translated string, not into the
    // key.
    _playerManager->NotificationInGameManager->ShowNotification(Format(localization->Get(text), level));
    co_yield WaitSeconds{1};
    _notificationCoroutine = {};
}

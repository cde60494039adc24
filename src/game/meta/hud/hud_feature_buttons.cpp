/*
 * Drives the HUD buttons that open the game's feature screens, and shows or hides each with its
 * feature. The shared start resolves the services first and then calls Subscribe, so a subclass
 * can rely on the dispatcher and the localization there if they exist. Events then refresh a
 * button's text and badge, while timer buttons also rewrite their countdown in Update. A tap
 * deselects the map building and opens a screen, for some buttons a frame later through a routine.
 * What Subscribe adds, Unsubscribe must remove.
 */
#include "game/meta/hud/hud_feature_buttons.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "framework/collections/extensions/velder_entity_extension.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/dragons/breeding/breeding_events.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/hatching/hatching_events.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/popups/news_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/missions/mission_events.h"
#include "game/meta/missions/model/mission_model.h"
#include "game/meta/missions/model/missions_model.h"
#include "game/meta/missions/popups/missions_core_popup.h"
#include "game/meta/missions/popups/missions_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/news/news_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/tutorials/tutorial_events.h"
#include "game/meta/tutorials/tutorial_manager.h"
#include "game/meta/unlocks/unlock_features_manager.h"

#include <string>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
using Tessaro::ScriptEvents::IEventDispatcher;
using Tessaro::Utils::TimeUtils::FormatTime;
using Tessaro::Utils::TimeUtils::Timestamp;
using VelderEntityUtils::SetActive;
using BreedingState = BreedingModel::BreedingStateEnum;
using HatchingState = HatchingModel::HatchingStateEnum;

namespace {

constexpr const char* kBreedingWaiting = "LID_HUD_BREEDING_WAITING";
constexpr const char* kReadyToCollect = "LID_HUD_BREEDING_COLLECT";
constexpr const char* kBadge = "Badge";
constexpr const char* kBadgeText = "BadgeText";

// Without a localization service the key itself comes back, so the player would see
// LID_HUD_BREEDING_COLLECT rather than an empty text.
std::string Localized(const Weak<Localization>& localization, const std::string& key) {
    const Ref<Localization> texts = localization;
    return texts ? texts->Get(key) : key;
}

// Stays silent when the hub or its audio manager is missing, so callers need no test of their own.
void PlaySound(const Ref<PlayerManager>& hub, const std::string& sound) {
    if (hub && hub->AudioManager) {
        hub->AudioManager->PlaySound(sound);
    }
}

} // namespace

void HUDFeatureButton::Describe(TypeBuilder<HUDFeatureButton>& type) {}
VELDER_REGISTER(HUDFeatureButton);

void HUDFeatureButton::OnStarted() {
    ZarnButton::OnStarted();
    _stackController = Services::Resolve<UIStackController>({}, nullptr);
    _localization = Services::Resolve<Localization>({}, nullptr);
    const Ref<IEventDispatcher> dispatcher = Services::Resolve<IEventDispatcher>({}, nullptr);
    _dispatcher = dispatcher;
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->UnlockFeaturesManager) {
        // Remembered so that OnDestroyed can take its handlers off this very manager without going
        // through the hub again.
        _unlockFeaturesManager = hub->UnlockFeaturesManager;
        hub->UnlockFeaturesManager->OnUnlockFeature.Add(this, &HUDFeatureButton::OnFeatureUnlocked);
        hub->UnlockFeaturesManager->OnResetFeatures.Add(this, &HUDFeatureButton::CheckFeatureUnlocked);
    }
    if (dispatcher) {
        dispatcher->AddListener<TutorialFinishedEvent>({this, &HUDFeatureButton::OnTutorialFinishedEvent});
    }
    Subscribe();
    RefreshFace();
    // Comes last because it may deactivate the entity, which by then is subscribed to the events
    // that can show it again.
    CheckFeatureUnlocked();
}

void HUDFeatureButton::OnDestroyed() {
    Unsubscribe();
    if (const Ref<UnlockFeaturesManager> unlocks = _unlockFeaturesManager) {
        unlocks->OnUnlockFeature.Remove(this, &HUDFeatureButton::OnFeatureUnlocked);
        unlocks->OnResetFeatures.Remove(this, &HUDFeatureButton::CheckFeatureUnlocked);
    }
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<TutorialFinishedEvent>({this, &HUDFeatureButton::OnTutorialFinishedEvent});
    }
}

// Two rules decide whether the button shows. If the hub reports IsCoreDragons, it shows unless a
// tutorial is started, and a missing tutorial manager counts as no tutorial. Otherwise the unlock
// manager must report the feature as unlocked, and a missing manager hides the button. Without a
// hub the entity stays as it is.
void HUDFeatureButton::CheckFeatureUnlocked() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    if (hub->IsCoreDragons()) {
        const Ref<TutorialManager> tutorials = _tutorialManager;
        Entity()->SetActive(!tutorials || !tutorials->IsTutorialStarted());
        return;
    }
    const Ref<UnlockFeaturesManager> unlocks = _unlockFeaturesManager;
    Entity()->SetActive(unlocks && unlocks->IsFeatureUnlocked(_feature));
}

// The event carries the type of whichever feature was unlocked, so the button answers to its own
// type alone. This handler can only show the button; hiding it is left to CheckFeatureUnlocked.
void HUDFeatureButton::OnFeatureUnlocked(FeatureUnlockType type) {
    if (type == _feature) {
        Entity()->SetActive(true);
    }
}

void HUDFeatureButton::OnTutorialFinishedEvent(const TutorialFinishedEvent& event) {
    // The end of a tutorial other than kFeedTutorial leaves the visibility alone.
    if (event.TutorialId == kFeedTutorial) {
        CheckFeatureUnlocked();
    }
}

void HUDFeatureButton::DeselectBuilding() const {
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->DeselectMapBuilding();
    }
}

void HUDTimerButton::Describe(TypeBuilder<HUDTimerButton>& type) {
    type.Field("_informationText", &HUDTimerButton::_informationText);
    type.Field("_badge", &HUDTimerButton::_badge);
    type.Method("OnClicked", &HUDTimerButton::OnClicked);
}
VELDER_REGISTER(HUDTimerButton);

void HUDTimerButton::CheckIfNeedToShowBadge() {
    SetActive(_badge, NeedToShowBadge());
}

// Shows or hides the text, and fills it only if a key is given. Visible with an empty key leaves
// the old text in place, which is how the BREEDING and HATCHING states use it: there Update writes
// the countdown instead.
void HUDTimerButton::ShowInformation(bool visible, const std::string& key) {
    if (!_informationText) {
        return;
    }
    _informationText->Entity()->SetActive(visible);
    if (visible && !key.empty()) {
        _informationText->SetText(Localized(_localization, key));
    }
}

void HUDTimerButton::Update() {
    // SecondsLeft has a value only while the timer's state is running, so a fixed text such as the
    // one for collecting is not overwritten by the countdown.
    if (const auto seconds = SecondsLeft(); seconds && _informationText) {
        _informationText->SetText(FormatTime(static_cast<float>(*seconds), true));
    }
}

// OnTapped belongs to the tap itself, while the screen opens only after the wait in OpenScreen.
// The breeding button plays its sound in OnTapped, the hatching button in Open.
void HUDTimerButton::OnClicked() {
    StartRoutine(OpenScreen());
    OnTapped();
}

Routine HUDTimerButton::OpenScreen() {
    co_yield NextFrame{};
    // The hub is read after the wait, not before, because it may have gone in the meantime. The
    // building is deselected just ahead of Open, so the screen comes up with nothing selected on
    // the map.
    if (const Ref<PlayerManager> hub = _playerManager) {
        DeselectBuilding();
        Open(hub);
    }
}

void HUDBreedingButton::Describe(TypeBuilder<HUDBreedingButton>& type) {
    type.Field("_containerIdle", &HUDBreedingButton::_containerIdle);
}
VELDER_REGISTER(HUDBreedingButton);

void HUDBreedingButton::Subscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->AddListener<BreedingStartedEvent>({this, &HUDBreedingButton::OnBreedingStarted});
        dispatcher->AddListener<BreedingFinishedEvent>({this, &HUDBreedingButton::OnBreedingFinished});
        dispatcher->AddListener<BreedingCollectEvent>({this, &HUDBreedingButton::OnBreedingCollected});
        // Hatching matters here too, since BREEDING_WAITING_HATCH_EMPTY is a breeding state that
        // depends on the hatchery.
        dispatcher->AddListener<HatchingCollectedEvent>({this, &HUDBreedingButton::OnHatchingCollected});
    }
    // From here on OnEnable may refresh. An enable that comes before this point is skipped,
    // because the services are not resolved yet. The flag is set even without a dispatcher, as the
    // refresh does not need one.
    _started = true;
}

// Each pair of object and method must match one added in Subscribe, or the dispatcher would keep a
// listener that points to a destroyed button. A new listener there needs its counterpart here.
void HUDBreedingButton::Unsubscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<BreedingStartedEvent>({this, &HUDBreedingButton::OnBreedingStarted});
        dispatcher->RemoveListener<BreedingFinishedEvent>({this, &HUDBreedingButton::OnBreedingFinished});
        dispatcher->RemoveListener<BreedingCollectEvent>({this, &HUDBreedingButton::OnBreedingCollected});
        dispatcher->RemoveListener<HatchingCollectedEvent>({this, &HUDBreedingButton::OnHatchingCollected});
    }
}

void HUDBreedingButton::OnEnable() {
    // The HUD comes back after a full-screen view: what happened meanwhile must show.
    if (_started) {
        RefreshInformation();
    }
}

// The badge asks for two things at once: something in breeding, and a batch the player has not
// been shown yet. Open reports the visit through BatchShown. Without a breeding manager there is
// no badge.
bool HUDBreedingButton::NeedToShowBadge() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<BreedingManager> breeding = hub ? hub->BreedingManager : nullptr;
    return breeding && !breeding->BatchHasBeenShown() && !breeding->IsBreedingEmpty();
}

// Brings the badge, the idle container and the text in line with the manager's state. The badge is
// settled before the manager is tested, so a missing manager hides it while the container and the
// text stay as they were.
void HUDBreedingButton::RefreshInformation() {
    CheckIfNeedToShowBadge();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<BreedingManager> breeding = hub ? hub->BreedingManager : nullptr;
    if (!breeding) {
        return;
    }
    const Ref<TutorialManager> tutorials = _tutorialManager;
    // The idle container needs an empty breeding place and no started tutorial; a missing tutorial
    // manager counts as none started.
    SetActive(_containerIdle, breeding->IsBreedingEmpty() && !(tutorials && tutorials->IsTutorialStarted()));
    switch (breeding->BreedingState()) {
    case BreedingState::EMPTY:
        ShowInformation(false);
        break;
    case BreedingState::BREEDING:
        ShowInformation(true);
        break;
    case BreedingState::BREEDING_WAITING_HATCH_EMPTY:
        ShowInformation(true, kBreedingWaiting);
        break;
    case BreedingState::PENDING_TO_COLLECT:
        ShowInformation(true, kReadyToCollect);
        break;
    }
}

std::optional<std::int64_t> HUDBreedingButton::SecondsLeft() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<BreedingManager> breeding = hub ? hub->BreedingManager : nullptr;
    if (!breeding || breeding->BreedingState() != BreedingState::BREEDING) {
        return std::nullopt;
    }
    // The state, not this difference, decides whether there is a countdown. A finish at 1090 with
    // a timestamp of 1000 gives 90, which Update passes to FormatTime.
    return breeding->TimestampBreedingFinish() - Timestamp();
}

void HUDBreedingButton::OnTapped() {
    PlaySound(_playerManager, "btn_main");
}

void HUDBreedingButton::Open(const Ref<PlayerManager>& hub) {
    // Marking the batch as shown is skipped without a manager, but the screen opens all the same.
    if (hub->BreedingManager) {
        hub->BreedingManager->BatchShown();
    }
    PopupCreationUtils::CreateBreedingScreen()->Init(hub, nullptr);
}

void HUDHatchingButton::Describe(TypeBuilder<HUDHatchingButton>& type) {}
VELDER_REGISTER(HUDHatchingButton);

void HUDHatchingButton::Subscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->AddListener<HatchingStartedEvent>({this, &HUDHatchingButton::OnHatchingStarted});
        dispatcher->AddListener<HatchingFinishedEvent>({this, &HUDHatchingButton::OnHatchingFinished});
        dispatcher->AddListener<HatchingCollectedEvent>({this, &HUDHatchingButton::OnHatchingCollected});
    }
}

void HUDHatchingButton::Unsubscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<HatchingStartedEvent>({this, &HUDHatchingButton::OnHatchingStarted});
        dispatcher->RemoveListener<HatchingFinishedEvent>({this, &HUDHatchingButton::OnHatchingFinished});
        dispatcher->RemoveListener<HatchingCollectedEvent>({this, &HUDHatchingButton::OnHatchingCollected});
    }
}

// Asks for the state itself, so both HATCHING and PENDING_TO_COLLECT can carry the badge, as long
// as it has not been shown before.
bool HUDHatchingButton::NeedToShowBadge() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<HatchingManager> hatching = hub ? hub->HatchingManager : nullptr;
    return hatching && !hatching->BadgeHasBeenShown() && hatching->HatchingState() != HatchingState::EMPTY;
}

// Works like its breeding counterpart with one state fewer and no idle container. When the state
// moves from HATCHING to PENDING_TO_COLLECT, SecondsLeft turns empty, so the collect text set here
// is not replaced by Update.
void HUDHatchingButton::RefreshInformation() {
    CheckIfNeedToShowBadge();
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<HatchingManager> hatching = hub ? hub->HatchingManager : nullptr;
    if (!hatching) {
        return;
    }
    switch (hatching->HatchingState()) {
    case HatchingState::EMPTY:
        ShowInformation(false);
        break;
    case HatchingState::HATCHING:
        ShowInformation(true);
        break;
    case HatchingState::PENDING_TO_COLLECT:
        ShowInformation(true, kReadyToCollect);
        break;
    }
}

std::optional<std::int64_t> HUDHatchingButton::SecondsLeft() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<HatchingManager> hatching = hub ? hub->HatchingManager : nullptr;
    if (!hatching || hatching->HatchingState() != HatchingState::HATCHING) {
        return std::nullopt;
    }
    return hatching->TimestampHatchingFinish() - Timestamp();
}

void HUDHatchingButton::Open(const Ref<PlayerManager>& hub) {
    PlaySound(hub, "btn_hatchery");
    if (hub->HatchingManager) {
        hub->HatchingManager->BatchShown();
    }
    // Hidden at once rather than at the next refresh, since opening the screen counts as having
    // seen it.
    SetActive(_badge, false);
    PopupCreationUtils::CreateHatchingScreen()->Init(hub, Ref<Localization>(_localization));
}

void HUDMissionCoreButton::Describe(TypeBuilder<HUDMissionCoreButton>& type) {
    type.Field("_informationText", &HUDMissionCoreButton::_informationText);
    type.Field("_badge", &HUDMissionCoreButton::_badge);
    type.Method("OnClicked", &HUDMissionCoreButton::OnClicked);
}
VELDER_REGISTER(HUDMissionCoreButton);

void HUDMissionCoreButton::Subscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->AddListener<MissionAdded>({this, &HUDMissionCoreButton::OnMissionAdded});
        dispatcher->AddListener<MissionDone>({this, &HUDMissionCoreButton::OnMissionDone});
        dispatcher->AddListener<MissionsTabOpened>({this, &HUDMissionCoreButton::OnMissionsTabOpened});
    }
}

void HUDMissionCoreButton::Unsubscribe() {
    if (const Ref<IEventDispatcher> dispatcher = _dispatcher) {
        dispatcher->RemoveListener<MissionAdded>({this, &HUDMissionCoreButton::OnMissionAdded});
        dispatcher->RemoveListener<MissionDone>({this, &HUDMissionCoreButton::OnMissionDone});
        dispatcher->RemoveListener<MissionsTabOpened>({this, &HUDMissionCoreButton::OnMissionsTabOpened});
    }
}

// Returns a number, not a yes or no: how many missions are both new and not completed. Of three
// missions, two of them new and one of those two completed, it gives 1. Without a player model or
// its missions it gives 0, which hides the badge.
int HUDMissionCoreButton::NeedToShowBadge() const {
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!player || !player->Missions) {
        return 0;
    }
    // A mission done as soon as it came, as one is that asks for a dragon the player has, is not in the list.
    int count = 0;
    for (const Ref<MissionModel>& mission : player->Missions->Missions()) {
        // The conditional takes the whole && expression as its test, and += adds its result, so
        // each mission adds either 1 or 0.
        count += mission->New && !mission->Completed() ? 1 : 0;
    }
    return count;
}

// Counts once and uses the number for both the text and the visibility, so the two cannot
// disagree. A count of 0 is still written, but the badge is hidden then.
void HUDMissionCoreButton::CheckIfNeedToShowBadge() {
    const int count = NeedToShowBadge();
    if (_informationText) {
        _informationText->SetText(std::to_string(count));
    }
    SetActive(_badge, count > 0);
}

// Opening the tab counts as having seen every mission in the list. The badge goes first, even when
// there is no player model. Clearing New then keeps the next CheckIfNeedToShowBadge from counting
// the same missions again; one added later with New set brings the badge back.
void HUDMissionCoreButton::OnMissionsTabOpened(const MissionsTabOpened&) {
    SetActive(_badge, false);
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<PlayerModel> player = hub ? Ref<PlayerModel>(hub->PlayerModel) : nullptr;
    if (!player || !player->Missions) {
        return;
    }
    for (const Ref<MissionModel>& mission : player->Missions->Missions()) {
        mission->New = false;
    }
}

void HUDMissionCoreButton::OnClicked() {
    // The building is deselected at the tap and only the popup waits a frame, unlike
    // HUDTimerButton, which does both after the wait.
    DeselectBuilding();
    StartRoutine(OpenPopup());
}

Routine HUDMissionCoreButton::OpenPopup() {
    co_yield NextFrame{};
    // Read only after the wait, so a hub that went away during that frame ends the routine without
    // sound or popup.
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        co_return;
    }
    PlaySound(hub, "btn_main");
    PopupCreationUtils::CreateMissionsCorePopup()->Init(hub, _localization, _stackController, _dispatcher,
                                                        MissionsCorePopup::MissionTab::MISSIONS);
}

void HUDDragonButton::Describe(TypeBuilder<HUDDragonButton>& type) {
    type.Field("_dragonsCounter", &HUDDragonButton::_dragonsCounter);
    type.Method("OnClicked", &HUDDragonButton::OnClicked);
}
VELDER_REGISTER(HUDDragonButton);

void HUDDragonButton::Subscribe() {
    const Ref<PlayerManager> hub = _playerManager;
    // Without a counter there is nothing to update, so the event is not listened to. _listening
    // records that the handler was really added, and Unsubscribe removes it only then.
    if (_dragonsCounter && hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Add(this, &HUDDragonButton::RefreshDragons);
        _listening = true;
    }
}

void HUDDragonButton::Unsubscribe() {
    const Ref<PlayerManager> hub = _playerManager;
    if (_listening && hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Remove(this, &HUDDragonButton::RefreshDragons);
    }
}

// The number the event carries is not used; both counts are read afresh from the models, so the
// text does not depend on earlier events. With 12 dragons owned and 80 configured it reads "12 /
// 80", and a missing model counts as 0.
void HUDDragonButton::RefreshDragons(int) {
    const Ref<PlayerManager> hub = _playerManager;
    if (!_dragonsCounter || !hub) {
        return;
    }
    const Ref<PlayerModel> player = hub->PlayerModel;
    const Ref<ConfigModel> config = hub->ConfigModel;
    const int owned = player && player->Dragons ? player->Dragons->Count() : 0;
    const int all = config && config->Dragons ? config->Dragons->Count() : 0;
    _dragonsCounter->SetText(std::to_string(owned) + " / " + std::to_string(all));
}

void HUDDragonButton::OnClicked() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    DeselectBuilding();
    // One button serves two popups: the core popup opens on its dragons tab, the other on its
    // missions tab. Both open within the tap, without the frame's wait the mission button has.
    if (hub->IsCoreDragons()) {
        PopupCreationUtils::CreateMissionsCorePopup()->Init(hub, _localization, _stackController, _dispatcher,
                                                            MissionsCorePopup::MissionTab::DRAGONS);
    } else {
        PopupCreationUtils::CreateMissionsPopup()->Init(hub, _localization, _stackController,
                                                        MissionsPopup::MissionTab::MISSIONS);
    }
    PlaySound(hub, "btn_main");
}

void HUDNewsButton::Describe(TypeBuilder<HUDNewsButton>& type) {
    type.Field("_hudPlayerResources", &HUDNewsButton::_hudPlayerResources);
    type.Method("OnClick", &HUDNewsButton::OnClick);
}
VELDER_REGISTER(HUDNewsButton);

void HUDNewsButton::Subscribe() {
    namespace Extension = Tessaro::Base::VelderEntityExtension;
    // The badge and its text are looked up by name below this button, so the children must keep
    // the names in kBadge and kBadgeText. If either is not found, or the text has no ZarnTextPro,
    // RefreshBadgeStatus changes nothing.
    _badgeGO = Extension::GetChildRecursive(Ref<VelderEntity>(Entity()), kBadge);
    if (const Ref<VelderEntity> text = Extension::GetChildRecursive(Ref<VelderEntity>(Entity()), kBadgeText)) {
        _badgeText = text->GetComponent<Tessaro::GUIControl::ZarnTextPro>();
    }
    const Ref<NewsManager> news = Services::Resolve<NewsManager>({}, nullptr);
    // Kept so that Unsubscribe removes the handler from the manager it was added to, without
    // resolving the service again.
    _newsManager = news;
    if (news) {
        news->UpdatedPendingNews.Add(this, &HUDNewsButton::RefreshBadgeStatus);
    }
    onClick.Add(this, &HUDNewsButton::OnClick);
}

void HUDNewsButton::Unsubscribe() {
    if (const Ref<NewsManager> news = _newsManager) {
        news->UpdatedPendingNews.Remove(this, &HUDNewsButton::RefreshBadgeStatus);
    }
    onClick.Remove(this, &HUDNewsButton::OnClick);
}

void HUDNewsButton::RefreshBadgeStatus() {
    const Ref<NewsManager> news = _newsManager;
    if (!_badgeGO || !_badgeText) {
        return;
    }
    // A missing news manager counts as nothing unread and hides the badge. Three unread items show
    // it with "3".
    const int unread = news ? news->GetUnreadNewsCount() : 0;
    _badgeGO->SetActive(unread > 0);
    // A hidden badge keeps its last number.
    if (unread > 0) {
        _badgeText->SetText(std::to_string(unread));
    }
}

void HUDNewsButton::OnClick() {
    const Ref<PlayerManager> hub = _playerManager;
    if (!hub) {
        return;
    }
    PopupCreationUtils::CreateNewsPopup()->Init(hub, Ref<UIStackController>(_stackController), _hudPlayerResources);
    PlaySound(hub, "btn_news");
    // Here the selection is cleared last, after the popup has been set up. The early return
    // without a hub loses nothing, as DeselectBuilding needs the hub as well.
    DeselectBuilding();
}

/*
 * Takes the single egg from start to collection. StartHatch sets its finish time, Update notices
 * when that time has passed, and CollectEgg empties the hatchery and pays out. All of them work on
 * the hatching model of the player model, whose state follows from the clock, so the finish is
 * announced only if Update keeps being called. Speeding up and collecting sync the player's
 * progress here, while starting leaves that to the caller.
 */
#include "game/meta/dragons/hatching/hatching_manager.h"

#include "engine/core/random.h"
#include "framework/core/time/time_utils.h"
#include "framework/scriptevents/typed/i_event_dispatcher.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurable_item_type_model.h"
#include "game/meta/semidurables/semidurables_manager.h"
#include "game/meta/text/zarn_text_utils.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;
using State = HatchingModel::HatchingStateEnum;

// `playerManager` is copied, not moved, because the initializer of `_model` still reads from it.
// The player model must exist by now, and its hatching model is taken once, so one put in its
// place later would not be seen here.
HatchingManager::HatchingManager(Weak<ConfigModel> configModel, Weak<PlayerManager> playerManager,
                                 Weak<Tessaro::ScriptEvents::IEventDispatcher> dispatcher,
                                 Weak<TrackManager> trackManager)
    : _playerManager(playerManager),
      _configModel(std::move(configModel)),
      _model(playerManager->PlayerModel->Hatching),
      _dispatcher(std::move(dispatcher)),
      _trackManager(std::move(trackManager)) {}

float HatchingManager::GetPercentageCompleteHatching() const {
    const Ref<DragonTypeModel> dragon = _configModel->Dragons->GetDragonTypeById(HatchingDragonId());
    // Without a hatching time there is nothing to divide by, so an egg that is there counts as
    // complete and an empty hatchery as 0.
    if (!dragon || dragon->HatchingTime <= 0) {
        return HatchingState() == State::EMPTY ? 0.0f : 1.0f;
    }
    // With a hatching time of 600, 150 seconds left give 1 - 150 / 600 = 0.75, and 60 seconds past
    // the finish give 1.1.
    const auto remaining = static_cast<float>(_model->TimestampFinishHatching - Timestamp());
    return 1.0f - remaining / static_cast<float>(dragon->HatchingTime);
}

// `dragonId` must be a configured dragon, since its hatching time is read at once.
void HatchingManager::StartHatch(int dragonId, bool refreshUI) {
    const Ref<DragonTypeModel> dragon = _configModel->Dragons->GetDragonTypeById(dragonId);
    _model->HatchDragon(dragonId, Timestamp() + dragon->HatchingTime);
    const Ref<PlayerModel> player = _playerManager->PlayerModel;
    // An identifier that is already set is kept, so the tracked start and the later collection
    // carry the same one.
    if (player->BreedingGUID.empty()) {
        player->BreedingGUID = NewGuid();
    }
    if (const Ref<TrackManager> tracker = _trackManager) {
        tracker->HatchingStart(dragonId, dragon->HatchingTime, player->BreedingGUID);
    }
    if (refreshUI) {
        RefreshHatching();
    }
}

void HatchingManager::RefreshHatching() {
    // Done before the event, so that listeners find the reset already made.
    _model->ResetBatch();
    _dispatcher->Raise(HatchingStartedEvent{_model->HatchingDragonId});
}

void HatchingManager::Update() {
    // A finish saved under another clock, or seen after the device's clock went back, may lie further ahead than the
    // whole hatching takes: the egg would wait for days or years. It waits one hatching time at most.
    if (HatchingState() == State::HATCHING) {
        const Ref<ConfigModel> config = _configModel;
        const Ref<DragonTypeModel> dragon =
            config && config->Dragons ? config->Dragons->GetDragonTypeById(HatchingDragonId()) : nullptr;
        if (dragon && dragon->HatchingTime > 0) {
            // With a hatching time of 600, a finish 5000 seconds ahead is pulled in to 600, while
            // one 200 ahead stays as it is.
            _model->TimestampFinishHatching = std::min(_model->TimestampFinishHatching,
                                                       Timestamp() + static_cast<std::int64_t>(dragon->HatchingTime));
        }
    }
    const State state = HatchingState();
    // Only the step from hatching to ready counts, so later calls do not repeat the event. An egg
    // that is already ready at the first call raises none, because the previous state starts as
    // empty.
    if (_hatchingPreviousState == State::HATCHING && state == State::PENDING_TO_COLLECT) {
        _model->ResetBatch();
        _dispatcher->Raise(HatchingFinishedEvent{_model->HatchingDragonId});
    }
    _hatchingPreviousState = state;
}

bool HatchingManager::CollectEgg() {
    if (HatchingState() != State::PENDING_TO_COLLECT) {
        return false;
    }
    // The id and the start time are copied first because CollectHatching clears both, and the
    // event, the tracking and the reward still need them.
    const int dragonId = _model->HatchingDragonId;
    const std::int64_t start = _model->TimestampStartHatching;
    // Emptied before the event is raised, so listeners see a free hatchery and a second call
    // returns false instead of paying twice.
    _model->CollectHatching();
    _model->ResetBatch();
    _dispatcher->Raise(HatchingCollectedEvent{dragonId});

    const Ref<MapManager> map = _playerManager->MapManager;
    // Asked before the dragon is added below; afterwards a new one would look like a duplicate
    // too.
    const bool duplicate = map->IsDragonObtained(dragonId);
    const std::string uid = Ref<PlayerModel>(_playerManager->PlayerModel)->BreedingGUID;
    if (const Ref<TrackManager> tracker = _trackManager) {
        // The time runs from start to collection, so it includes how long the finished egg lay
        // waiting.
        tracker->HatchingEnd(dragonId, duplicate, uid, Timestamp() - start);
        if (!duplicate) {
            tracker->DragonObtain(dragonId, "Hatching", uid);
        }
    }
    const Ref<DragonTypeModel> dragon = _configModel->Dragons->GetDragonTypeById(dragonId);
    if (duplicate) {
        _playerManager->CoinsManager->AddCoins(dragon->DuplicatedCoins, "DuplicatedDragon", std::to_string(dragonId),
                                               uid);
    } else {
        ReceiveSemidurable(dragon);
        map->ObtainDragonModel(dragon, ZarnTextUtils::GetDefaultDragonName(dragon));
        // On the dragons map the new dragon moves into the habitat picked for it before the save, which a game killed
        // during the reveal would otherwise keep with the dragon owned and homeless.
        if (const Ref<MapCoreManager> core = _playerManager->MapCoreManager; core && _playerManager->IsCoreDragons()) {
            core->HouseHatchedDragon(dragonId);
        }
    }
    // Comes after both branches, so that the emptied hatchery and what the egg gave are synced
    // together.
    _playerManager->SyncProgress();
    return duplicate;
}

// Only moves the finish to now; the finished event follows from the next Update, if an earlier one
// saw the egg hatching.
void HatchingManager::SpeedUpHatching() {
    _model->SpeedUpHatching();
    _playerManager->SyncProgress();
}

// Only the first reward id is used. An empty list, or an id without an item type, gives nothing.
void HatchingManager::ReceiveSemidurable(const Ref<DragonTypeModel>& dragonType) {
    if (dragonType->SemidurableRewardsIds.empty()) {
        return;
    }
    const Ref<SemidurablesManager> semidurables = _playerManager->SemidurablesManager;
    if (const auto item = semidurables->GetSemidurableItemType(dragonType->SemidurableRewardsIds.front())) {
        semidurables->ReceiveSemidurableItem(item->IdSemidurableItem, "NewDragon", std::to_string(dragonType->Id));
    }
}

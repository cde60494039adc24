/*
 * Runs the rules of lives for the rest of the game, over a model that keeps the clock and a
 * resource pool that keeps the amount. A level's start and end set and clear the saved playing
 * flag and then sync, while Update gives back lives that have come due. Gains and losses are
 * reported to tracking after the pool has changed, so that the reported balance is the new one.
 * Without a configuration the amount reads as a full set, and Update and the level calls do
 * nothing.
 */
#include "game/meta/lives/lives_manager.h"

#include "engine/core/maths/maths.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/analytics/track_strings.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/player_model.h"
#include "game/meta/semidurables/semidurables_manager.h"

using namespace Velder;

LivesManager::LivesManager(const PlayerManager& hub)
    : SemidurablesManager(hub.SemidurablesManager),
      _lives(hub.PlayerModel->Lives),
      _player(hub.PlayerModel),
      _gameLoader(hub.GameLoader),
      _trackManager(hub.TrackManager) {}

bool LivesManager::IsConfigured() const {
    return _lives && _lives->LivesTypeModel;
}

bool LivesManager::HasLives() const {
    return LivesAmount() > 0;
}

bool LivesManager::HasMaxLives() const {
    // Unconfigured lives count as full, which also keeps Update from touching a missing model.
    return !IsConfigured() || LivesAmount() >= _lives->LivesTypeModel->MaxLives;
}

int LivesManager::LivesAmount() const {
    return IsConfigured() ? _lives->LivesAmount() : kMaxLives;
}

int LivesManager::PriceLives() const {
    // Needs a configuration, as do the clock methods below: they read the model without checking
    // for it.
    return _lives->LivesTypeModel->PriceLives;
}

std::int64_t LivesManager::TimestampNextLife() const {
    return _lives->TimeStampNextLive;
}

std::int64_t LivesManager::CooldownNextLife() const {
    return TimestampNextLife() - Tessaro::Utils::TimeUtils::Timestamp();
}

float LivesManager::PercentageCompleteNextLife() const {
    const std::int64_t cooldown = _lives->LivesTypeModel->LivesCooldown;
    // With a cooldown of 1800 seconds and 450 left, this gives 1 - 450 / 1800 = 0.75. It passes 1
    // while a due life has not been handed out yet.
    return cooldown > 0 ? 1 - static_cast<float>(CooldownNextLife()) / static_cast<float>(cooldown) : 1;
}

int LivesManager::TimeRemainingToFillLives() const {
    const LivesTypeModel& rules = *_lives->LivesTypeModel;
    // The next life has its own running countdown, so whole cooldowns count just for those after
    // it. With 2 of 5 lives, 600 seconds left and a cooldown of 1800, two more follow: 600 + 2 *
    // 1800 = 4200 seconds.
    const int afterTheNext = std::max(rules.MaxLives - LivesAmount() - 1, 0);
    return Maths::ToInt(static_cast<double>(CooldownNextLife() + afterTheNext * rules.LivesCooldown));
}

bool LivesManager::WasMatch3Started() const {
    return _lives->PlayingLevel;
}

bool LivesManager::IsSemidurableActive() const {
    return SemidurablesManager->IsSemidurableItemActive(ResourcePool::kLiveResource);
}

std::int64_t LivesManager::GetSemidurableLiveTimestamp() const {
    return SemidurablesManager->GetTimestampSemidurableByResource(ResourcePool::kLiveResource);
}

bool LivesManager::IsSemidurableMaxCapAchieved() const {
    const auto item = SemidurablesManager->GetSemidurableItemModelByResource(ResourcePool::kLiveResource);
    return item && item->HasCooldownArriveToMaxCap();
}

void LivesManager::StartPlaying() {
    if (IsConfigured()) {
        _lives->StartLevel();
        // Synced after the flag is set, so that the saved state shows a level in progress.
        _gameLoader->Sync();
    }
}

void LivesManager::FinishLevelSuccess() {
    if (IsConfigured()) {
        _lives->FinishLevel();
        _gameLoader->Sync();
    }
}

void LivesManager::FinishLevelFailed(bool consumeLive) {
    if (!IsConfigured()) {
        return;
    }
    _lives->FinishLevel();
    // While the timed item runs, a lost level costs nothing and no loss is tracked.
    if (consumeLive && !IsSemidurableActive()) {
        _lives->ConsumeLive();
        Track(-1, TrackStrings::kLoseLevel, std::to_string(_player->Level), _player->LevelGUID);
    }
    // Comes last, so that one sync carries both the cleared flag and the spent life.
    _gameLoader->Sync();
}

void LivesManager::BuyFullfill(const std::string& category, const std::string& subcategory) {
    // Taken before the refill, since the tracked gain is the difference: from 1 life to 5 it is 4.
    const int before = LivesAmount();
    _lives->RecoverAllLives();
    Track(LivesAmount() - before, category, subcategory);
    OnUpdateLives.Raise();
}

void LivesManager::Update() {
    if (HasMaxLives()) {
        return;
    }
    // Must come before the due check, or a timestamp too far ahead would hold back the next life.
    _lives->LimitWait();
    if (CooldownNextLife() <= 0) {
        Track(_lives->RecoverLife(), TrackStrings::kTime);
        OnUpdateLives.Raise();
    }
}

void LivesManager::ClearLives() {
    const int before = LivesAmount();
    _lives->ClearLives();
    Track(-before, TrackStrings::kAdminPanel);
    OnUpdateLives.Raise();
}

void LivesManager::FastForwardLivesManager() {
    _lives->FastFoward();
}

void LivesManager::Track(int amount, const std::string& category, const std::string& subcategory,
                         const std::string& reference) const {
    _trackManager->TrackResource(ResourcePool::kLiveResource, amount, LivesAmount(), category, subcategory, reference,
                                 "");
}

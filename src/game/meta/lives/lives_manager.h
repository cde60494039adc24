#pragma once

#include "engine/core/event.h"

class GameLoader;
class LivesModel;
class PlayerManager;
class PlayerModel;
class SemidurablesManager;
class TrackManager;

/// Spends a life on a lost level and gives lives back over time. Without a configuration lives are unlimited.
class LivesManager final : public Velder::Object {
public:
    static constexpr int kMaxLives = 5;

    explicit LivesManager(const PlayerManager& hub);

    bool HasLives() const;
    bool HasMaxLives() const;
    int LivesAmount() const;
    int PriceLives() const;
    std::int64_t TimestampNextLife() const;
    /// Seconds; negative once the life is due.
    std::int64_t CooldownNextLife() const;
    float PercentageCompleteNextLife() const;
    int TimeRemainingToFillLives() const;
    bool WasMatch3Started() const;

    /// These are about the timed item that makes lost levels free.
    bool IsSemidurableActive() const;
    std::int64_t GetSemidurableLiveTimestamp() const;
    bool IsSemidurableMaxCapAchieved() const;

    void StartPlaying();
    void FinishLevelSuccess();
    void FinishLevelFailed(bool consumeLive);
    /// The caller takes the coins.
    void BuyFullfill(const std::string& category, const std::string& subcategory);
    void Update();

    void ClearLives();
    void FastForwardLivesManager();

    const Velder::Ref<::SemidurablesManager> SemidurablesManager;
    Velder::Event<> OnUpdateLives;

private:
    bool IsConfigured() const;
    void Track(int amount, const std::string& category, const std::string& subcategory = {},
               const std::string& reference = {}) const;

    Velder::Ref<LivesModel> _lives;
    Velder::Weak<PlayerModel> _player;
    Velder::Weak<GameLoader> _gameLoader;
    Velder::Weak<TrackManager> _trackManager;
};

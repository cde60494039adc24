#pragma once

#include "engine/core/object.h"

#include <string>
#include <vector>

class BoosterItem;
class BoostersModel;
class ConfigModel;
class PlayerManager;
class SemidurablesManager;

/// Counts, spends and grants the aids of a level, and keeps those that are chosen for the next one.
class BoostersManager final : public Velder::Object {
public:
    /// The last three come with extra moves and go on the board at once.
    enum class BoosterType { NONE, HAMMER, DISCO_BALL, DOUBLE_BOMB, DOUBLE_AIRPLANE, AIRPLANE, BOMB, ROCKET };

    BoostersManager(Velder::Weak<ConfigModel> configModel, Velder::Weak<PlayerManager> playerManager);

    /// The hammer's key for a type that has none.
    static std::string GetResourceNameByType(BoosterType type);
    /// The catalogue's first offer; empty when there is none.
    Velder::Ref<BoosterItem> GetBoosterByType(BoosterType type) const;
    /// The name of its picture: that of its offer, or else that of its resource, as the pieces that come with extra
    /// moves have no offer. Empty when neither names one.
    std::string GetImageByType(BoosterType type) const;
    /// An unknown key stands for the double airplane.
    Velder::Ref<BoosterItem> GetBoosterByResourceType(const std::string& key) const;

    int GetBoosterAmountByType(BoosterType type) const;
    bool HasEnoughBoosters(BoosterType type, int quantity) const;
    /// Does nothing when the player has too few.
    void ConsumeBoosters(BoosterType type, int quantity);
    /// These two only grant: the caller takes the price.
    void BuyBoosters(const std::string& resourceName, int quantity);
    void AddBoosters(BoosterType type, int quantity) { BuyBoosters(GetResourceNameByType(type), quantity); }

    void ActivePreBooster(BoosterType type, bool active);
    bool GetPreBoosterState(BoosterType type) const;
    /// The special pieces that it puts on the board.
    std::vector<std::string> GetBoosterNameInGame(BoosterType type) const;

    bool IsSemidurableActive(const std::string& resourceKey) const;
    /// When the timed item ends; 0 without one.
    std::int64_t GetCooldownSemidurable(const std::string& resourceKey) const;
    bool IsSemidurableMaxCapAchieved(const std::string& resourceKey) const;

    Velder::Ref<::SemidurablesManager> SemidurablesManager;

private:
    Velder::Weak<ConfigModel> _configModel;
    Velder::Ref<BoostersModel> _boostersModel;
    Velder::Weak<PlayerManager> _playerManager;
};

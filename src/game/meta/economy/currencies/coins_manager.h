#pragma once

#include "engine/core/delegate.h"

#include <string>

class CoinsModel;
class ConfigModel;
class HUDPlayerResources;
class PlayerManager;
class PuzzleLevelsTypeModel;
class ResourcePool;
class TrackManager;
class ZarnStoreManager;
enum class SpecialPiece;

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}

/// Spends and grants coins, reports each change, and opens the shop when they are short.
class CoinsManager final : public Velder::Object {
public:
    CoinsManager(Velder::Weak<ConfigModel> configModel, Velder::Weak<PlayerManager> playerManager,
                 Velder::Weak<Tessaro::Locale::Localization> localization,
                 Velder::Weak<Tessaro::GUIControl::UIStackController> stackController,
                 Velder::Weak<TrackManager> trackManager);

    Velder::Ref<::ResourcePool> ResourcePool() const;
    int CoinsAmount() const;
    bool HasEnoughCoins(int quantity) const { return CoinsAmount() >= quantity; }
    int MovementsExtraBuy() const;
    int MovementsExtraBuyCost() const;
    /// The hub hands the shop over once it has made it, after this manager.
    void InitPurchaseStore(Velder::Weak<ZarnStoreManager> storeManager) { _storeManager = std::move(storeManager); }

    /// Says whether they were spent. `hudPlayerResources` is for the shop, and may be empty.
    bool ConsumeCoins(int quantity, const Velder::Callback<>& actionSuccess, const std::string& category,
                      const std::string& subcategory, const std::string& itemReference,
                      const Velder::Ref<HUDPlayerResources>& hudPlayerResources = nullptr);
    void AddCoins(int quantity, const std::string& category, const std::string& subcategory,
                  const std::string& itemReference);

    /// These two credit nothing: they say what a piece and what a level is worth.
    int AddPuzzleCoins(SpecialPiece piece) const;
    int AddLevelCoins(int level) const;

private:
    Velder::Weak<ConfigModel> _configModel;
    Velder::Ref<CoinsModel> _coinsModel;
    Velder::Ref<PuzzleLevelsTypeModel> _puzzleLevels;
    Velder::Weak<ZarnStoreManager> _storeManager;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<TrackManager> _trackManager;
    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
};

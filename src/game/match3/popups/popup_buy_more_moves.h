#pragma once

#include "engine/core/delegate.h"
#include "framework/ui/control/views/ui_view_controller.h"

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
} // namespace Tessaro::GUIControl
namespace Tessaro::Locale {
class Localization;
}

class BoosterItemCell;
class CoinsManager;
class ExtraMoveItem;
class ExtraMovesManager;
class GoalItemCell;
class PlayerManager;
class PuzzleLevelsTypeModel;
class ResourceTopBarComponent;
class ZarnStoreManager;

/// Offers more moves for coins when a level runs out of them; quitting loses the level.
class PopupBuyMoreMoves final : public Tessaro::GUIControl::UIViewController {
public:
    /// What is asked when no offer is configured.
    static constexpr int priceTest = 900;
    static constexpr int movesTest = 5;

    static void Describe(Velder::TypeBuilder<PopupBuyMoreMoves>& type);

    /// `callbackBuyMovements` gives the moves once they are paid for. `offer` may be empty.
    void Init(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack,
              const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::Locale::Localization>& localization, Velder::Callback<> callbackBuyMovements,
              int level, const Velder::Ref<ExtraMoveItem>& offer);

    void OnBuyMoreMovements();
    void OnBuySuccess();
    void OnClose();
    /// The close button and "Give up": the level is lost, and the rest of a double tap is held over the popup's place,
    /// where the replay's start popup comes up.
    void OnQuit();
    /// The back button gives up the level too, since closing without buying loses it, and holds no tap.
    void Close() override { GiveUp(); }

    int Price() const { return _amountsCoins; }
    int Moves() const { return _amountMovements; }

private:
    void GiveUp();

    Velder::Ref<GoalItemCell> _goalItem;
    Velder::Ref<BoosterItemCell> _boosterItem;
    Velder::Ref<Velder::Transform> _movesObj;
    Velder::Ref<Velder::Transform> _containerGoalItems;
    Velder::Ref<Velder::Transform> _containerBoosterItems;
    Velder::Ref<Tessaro::GUIControl::TQText> _amountCoins;
    Velder::Ref<Tessaro::GUIControl::TQText> _description;
    Velder::Ref<Tessaro::GUIControl::TQText> _title;
    Velder::Ref<Tessaro::GUIControl::TQText> _plusLbl;
    std::vector<float> offsetMoreMovesList;

    Velder::Ref<CoinsManager> _coinsManager;
    Velder::Callback<> _callbackBuyMovements;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<PuzzleLevelsTypeModel> _levels;
    Velder::Ref<ExtraMovesManager> _extraMovesManager;
    Velder::Ref<ZarnStoreManager> _storeManager;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    Velder::Ref<ResourceTopBarComponent> _resourceTopBarComponent;
    int _amountsCoins = 0;
    int _amountMovements = 0;
    int _level = 0;
    bool _closed = false;
};

#pragma once

#include "engine/core/object.h"
#include "game/match3/popups/match3_map_utils.h"

namespace Tessaro::GUIControl {
class UIStackController;
class UIViewController;
} // namespace Tessaro::GUIControl

class DropDownPause;
class EndScreenCoinsResult;
class GoalsScreen;
class OpenMatch3InfoPopup;
class PopupBuyBoosters;
class PopupBuyMoreMoves;
class PopupLevelStart;
class PopupPause;
class PopupTargetIsReached;
class PopupWin;

/// Makes the popups of a level from their templates, and pushes those that do not push themselves.
namespace Match3PopupUtils {

using Stack = Velder::Ref<Tessaro::GUIControl::UIStackController>;

inline constexpr const char* kLevelStartPopup = "Match3/LevelStartPopup";
inline constexpr const char* kWinPopup = "Match3/WinPopup";
inline constexpr const char* kPausePopup = "Match3/PausePopup";
inline constexpr const char* kDropDownPause = "Match3/DropDownPause";
inline constexpr const char* kTargetIsReachedPopup = "Match3/TargetIsReachedPopup";
inline constexpr const char* kBuyMoreMovesPopup = "Match3/BuyMoreMovesPopup";
inline constexpr const char* kEndScreen = "Match3/EndScreen";
inline constexpr const char* kBuyBoostersPopup = "Match3/BuyBoostersPopup";
inline constexpr const char* kGoalsScreen = "Match3/GoalsScreen";
inline constexpr const char* kOpenMatch3Popup = "Match3/OpenMatch3Popup";

Velder::Ref<PopupLevelStart> CreatePopupLevelStart(const Stack& stack);
Velder::Ref<PopupWin> CreatePopupWin();
Velder::Ref<PopupPause> CreatePopupPause(const Stack& stack);
Velder::Ref<DropDownPause> CreateDropDownPause(const Stack& stack);
Velder::Ref<PopupTargetIsReached> CreatePopupTargetIsReached(const Stack& stack);
Velder::Ref<PopupBuyMoreMoves> CreatePopupBuyMoreMoves(const Stack& stack);
Velder::Ref<EndScreenCoinsResult> CreateEndScreenCoinsResult(const Stack& stack);
Velder::Ref<PopupBuyBoosters> CreatePopupBuyBoosters(const Stack& stack);
Velder::Ref<GoalsScreen> CreateGoalsScreen();
Velder::Ref<OpenMatch3InfoPopup> CreateMatch3OpenPopup();

/// Called as a tap on one of its buttons closes `popup`: the rest of a double tap that lands on its frame is held, as
/// what lay beneath or comes up in its place would take it.
void HoldPressesOverFrame(const Tessaro::GUIControl::UIViewController& popup);

} // namespace Match3PopupUtils

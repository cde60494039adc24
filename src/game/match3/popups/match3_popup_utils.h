#pragma once

#include "engine/core/object.h"

#include <string>

namespace Tessaro::GUIControl {
class UIStackController;
}

class GoalsScreen;
class Localization;
class PlayerManager;
class PopupBuyMoreMoves;
class HUDPlayerResources;

namespace Match3MapUtils {
/// False without lives, and then the not-enough-lives popup opens unless it is a replay.
bool OpenStartMatch3Popup(const Velder::Ref<PlayerManager>& playerManager,
                          const Velder::Ref<Localization>& localization,
                          const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack, const std::string& origin,
                          int level, bool replayLevel, const Velder::Ref<HUDPlayerResources>& hudPlayerResources);
} // namespace Match3MapUtils

namespace Match3PopupUtils {
Velder::Ref<PopupBuyMoreMoves>
CreatePopupBuyMoreMoves(const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack);
/// A copy of "Match3/GoalsScreen", not yet pushed.
Velder::Ref<GoalsScreen> CreateGoalsScreen();
} // namespace Match3PopupUtils

#pragma once

#include "engine/core/object.h"

#include <string>

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}

class HUDPlayerResources;
class PlayerManager;

namespace Match3MapUtils {

/// Opens the start popup of a level when the player has a life to spend, and otherwise offers lives, unless the
/// player is replaying. Says whether the start popup opened.
bool OpenStartMatch3Popup(const Velder::Ref<PlayerManager>& playerManager,
                          const Velder::Ref<Tessaro::Locale::Localization>& localization,
                          const Velder::Ref<Tessaro::GUIControl::UIStackController>& stack, const std::string& origin,
                          int level, bool replayLevel, const Velder::Ref<HUDPlayerResources>& hudPlayerResources);

} // namespace Match3MapUtils

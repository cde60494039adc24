#include "game/meta/map/islands/islands_core_manager.h"

#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/map/islands/islands_core_type_model.h"
#include "game/meta/map/islands/ui_island_lock.h"
#include "game/meta/map/map_core_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;

IslandsCoreManager::IslandsCoreManager(Weak<UIStackController> stackController, Ref<DragonsTypeModel> dragonsConfig,
                                       Weak<PlayerManager> playerManager, Ref<IslandsCoreTypeModel> islandsConfig,
                                       Ref<IslandsCoreModel> islandsModel, Weak<Localization> localization)
    : _stackController(std::move(stackController)),
      _dragonsConfig(std::move(dragonsConfig)),
      _playerManager(std::move(playerManager)),
      _islandsConfig(std::move(islandsConfig)),
      _islandsModel(std::move(islandsModel)),
      _localization(std::move(localization)) {}

void IslandsCoreManager::Dispose() {
    const Ref<PlayerManager> hub = _playerManager;
    if (hub && hub->MapCoreManager) {
        hub->MapCoreManager->ObtainDragonSuccess.Remove(this, &IslandsCoreManager::UnlockNewIslandIfNeeded);
    }
}

bool IslandsCoreManager::IsIslandUnlocked(int id) const {
    return _islandsModel && _islandsModel->IsUnlocked(id);
}

std::vector<Element> IslandsCoreManager::GetElementsUnlocked() const {
    std::vector<Element> elements;
    if (!_islandsConfig) {
        return elements;
    }
    for (const auto& [id, island] : *_islandsConfig) {
        if (!IsIslandUnlocked(id)) {
            continue;
        }
        for (const Element element : island->Elements) {
            if (std::find(elements.begin(), elements.end(), element) == elements.end()) {
                elements.push_back(element);
            }
        }
    }
    return elements;
}

bool IslandsCoreManager::IsElementsUnlocked(const std::vector<Element>& elements) const {
    if (elements.empty()) {
        return true;
    }
    const std::vector<Element> unlocked = GetElementsUnlocked();
    return std::all_of(elements.begin(), elements.end(), [&](Element element) {
        return std::find(unlocked.begin(), unlocked.end(), element) != unlocked.end();
    });
}

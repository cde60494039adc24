/*
 * Writes the player's hammer count into the label beside it, when enabled and whenever RefreshAll
 * raises the shared event. Awake subscribes each counter, so the caller needs no reference to one.
 */
#include "game/match3/hud/item_counter.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/session/session_assistant.h"
#include "game/meta/economy/boosters/boosters_manager.h"

using namespace Velder;

VELDER_REGISTER(ItemCounter);

void ItemCounter::Describe(TypeBuilder<ItemCounter>&) {}

void ItemCounter::RefreshAll() {
    refresh.Raise();
}

void ItemCounter::Awake() {
    _label = Entity()->GetComponent<Tessaro::GUIControl::TQText>();
    refresh.Add(this, &ItemCounter::Refresh);
}

void ItemCounter::OnEnable() {
    Refresh();
}

void ItemCounter::Refresh() {
    if (!_label) {
        return;
    }
    // Levels run from the editor show a fixed 999 and do not ask for the boosters.
    if (LevelAssistant::fromLevelEditor) {
        _label->SetText("999");
        return;
    }
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    // Without a booster manager the label keeps its last text.
    if (boosters) {
        _label->SetText(std::to_string(boosters->GetBoosterAmountByType(BoostersManager::BoosterType::HAMMER)));
    }
}

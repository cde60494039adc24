/*
 * Takes a booster from the stock check to the payment, with its state split between this assistant
 * and the current session. ActiveBooster only marks the session and hands over to the rule's
 * booster mode. Run is the routine that does the work: it emits an instance, shows the overlay,
 * waits for the booster's own logic, charges for it and hides the overlay. Cancel clears the
 * selection, and through the running instance it can also decide whether Run charges.
 */
#include "game/match3/hud/boosters/booster_assistant.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/hud/boosters/booster_ui.h"
#include "game/match3/hud/boosters/i_booster.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/boosters/boosters_manager.h"

using namespace Velder;
using namespace Ondrel::GameCore;
using BoosterType = BoostersManager::BoosterType;

VELDER_REGISTER(BoosterAssistant);

void BoosterAssistant::Describe(TypeBuilder<BoosterAssistant>& type) {}

namespace {

/// Outside the editor and with a player, the boosters are counted and paid for.
bool IsFree() {
    // Code that gets false here may use SessionAssistant::Boosters() without a test of its own, as
    // Run does twice.
    return LevelAssistant::fromLevelEditor || !SessionAssistant::Boosters();
}

} // namespace

void BoosterAssistant::ActiveBooster(const Ref<IBooster>& booster) {
    SessionInfo& session = *SessionInfo::current;
    session.mBooster = booster;
    session.boosterSelected = true;
    session.rule->BoosterMode();
}

void BoosterAssistant::Cancel() {
    boosterMode.reset();
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        session->mBooster = nullptr;
        session->boosterSelected = false;
    }
    // Only a multiple-use booster is told of the cancel. Run asks it after its logic has returned,
    // and skips the charge if it was cancelled.
    if (const Ref<IMultipleUseBooster> multiple = currentLogic.As<IMultipleUseBooster>()) {
        multiple->Cancel();
    }
}

Routine BoosterAssistant::Run(Ref<IBooster> booster) {
    // The hammer is what the stock counts, whichever booster runs.
    const int held = IsFree() ? 999 : SessionAssistant::Boosters()->GetBoosterAmountByType(BoosterType::HAMMER);
    if (held < 1) {
        co_return;
    }
    // Emitting initialises the instance as it joins the live list.
    const Ref<IBooster> logic = Content::Emit<IBooster>(booster);
    currentLogic = logic;
    if (FieldAssistant::main) {
        logic->GetTransform()->SetParent(FieldAssistant::main->sceneFolder);
    }
    Utils::Reset(logic->GetTransform());

    if (BoosterUI::main) {
        co_yield BoosterUI::main->Show();
    }
    co_yield logic->Logic();
    boosterMode.reset();

    const Ref<IMultipleUseBooster> multiple = logic.As<IMultipleUseBooster>();
    // A single-use booster is charged whenever its logic returns. A cancelled multiple-use one
    // costs nothing and leaves the counters as they are.
    if (!multiple || !multiple->IsCanceled()) {
        if (!IsFree()) {
            SessionAssistant::Boosters()->ConsumeBoosters(BoosterType::HAMMER, 1);
        }
        ItemCounter::RefreshAll();
    }
    if (BoosterUI::main) {
        co_yield BoosterUI::main->Hide();
    }
    currentLogic = nullptr;
    if (SessionInfo::current) {
        SessionInfo::current->boosterSelected = false;
    }
}

// Keys are gathered from the prefabs, so no booster has to be running. A key that two boosters
// share appears twice.
std::vector<std::string> BoosterAssistant::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const Ref<IBooster>& booster : Content::GetPrefabList<IBooster>()) {
        for (std::string& key : booster->RequriedLocalizationKeys()) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

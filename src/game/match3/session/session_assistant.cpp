/*
 * Starts, restarts and leaves a level's session, and books what the level earns. StartSession
 * makes a SessionInfo the current one and runs its rule, while Quit stops the routines, clears the
 * board and goes to the map. Coins are added to `CoinsEarnedThisLevel` as they land; KeepWonLevel
 * stores a won level with that total, and PlayNextLevel pays it out and drops the stored win. The
 * managers come from the player hub, which can be absent, so code that uses these fields tests
 * them first.
 */
#include "game/match3/session/session_assistant.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/debug_panel.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/currencies/special_piece.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using Tessaro::Dependency::Services;
using Velder::Ref;

namespace {

constexpr const char* LevelRewardCategory = "LevelReward";

/// The debug actions act only on a level that is being played, and the end of a level only from `Wait`.
Ref<LevelRule> PlayingRule(bool waiting) {
    // Null covers every reason not to act, from a missing session to the wrong mode, so a debug
    // action needs a single test.
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session || !session->isPlaying || !session->rule) {
        return nullptr;
    }
    return !waiting || session->rule->mode == PlayingMode::Wait ? session->rule : nullptr;
}

} // namespace

void SessionAssistant::Describe(Velder::TypeBuilder<SessionAssistant>& type) {
    type.Field("_movesByConfig", &SessionAssistant::MovesByConfig);
    type.Method("RestartLevel", &SessionAssistant::RestartLevel);
    type.Method("Quit", &SessionAssistant::Quit);
}
VELDER_REGISTER(SessionAssistant);

Ref<BoostersManager> SessionAssistant::Boosters() {
    const Ref<SessionAssistant> owner = main;
    // The leading colons name the class, which the member of the same name hides here.
    return owner ? Ref<::BoostersManager>(owner->BoostersManager) : nullptr;
}

// Fills the prefab lists in Awake, ahead of Start, whose debug action for bombs picks from
// `chipPrefabs`.
void SessionAssistant::Initialize() {
    chipPrefabs = Content::GetPrefabList<IChip>();
    blockPrefabs = Content::GetPrefabList<IBlock>();
    modifierPrefabs = Content::GetPrefabList<ISlotModifier>();
}

void SessionAssistant::Awake() {
    Initialize();
}

void SessionAssistant::Start() {
    AddDebugActions();
    ResolveManagers();
}

void SessionAssistant::OnDestroy() {
    ILiveContent::KillEverything();
}

void SessionAssistant::AddDebugActions() {
    DebugPanel::AddDelegate("Complete the level", {this, [] {
                                                       if (const Ref<LevelRule> rule = PlayingRule(true)) {
                                                           rule->Complete();
                                                       }
                                                   }});
    DebugPanel::AddDelegate("Fail the level", {this, [] {
                                                   if (const Ref<LevelRule> rule = PlayingRule(true)) {
                                                       rule->Fail();
                                                   }
                                               }});
    DebugPanel::AddDelegate("Add a bomb", {this, [this] {
                                               const Ref<FieldAssistant> field = FieldAssistant::main;
                                               // Passing false allows a bomb in any mode of a level
                                               // being played, while the two actions above need the
                                               // Wait mode.
                                               if (!PlayingRule(false) || !field) {
                                                   return;
                                               }
                                               std::vector<Ref<IChip>> bombs;
                                               for (const Ref<IChip>& chip : chipPrefabs) {
                                                   if (chip.Is<IBomb>()) {
                                                       bombs.push_back(chip);
                                                   }
                                               }
                                               if (const Ref<IChip> bomb = Ondrel::GameCore::Utils::GetRandom(bombs)) {
                                                   field->Add(bomb, Ref<Slot>(), ItemColor::Unknown);
                                               }
                                           }});
}

void SessionAssistant::ResolveManagers() {
    // A level started from the editor doesn't ask for the hub, so the fields below are not filled
    // here. The stack controller is looked up in both cases.
    if (!LevelAssistant::fromLevelEditor) {
        if (const Ref<::PlayerManager> hub = Services::Resolve<::PlayerManager>({}, nullptr)) {
            PlayerManager = hub;
            CoinsManager = hub->CoinsManager;
            LivesManager = hub->LivesManager;
            BoostersManager = hub->BoostersManager;
            ExtraMovesManager = hub->ExtraMovesManager;
            StoreManager = hub->StoreManager;
        }
    }
    UIStackController = Services::Resolve<Tessaro::GUIControl::UIStackController>({}, nullptr);
}

void SessionAssistant::StartSession(const Ref<LevelDesign>& design) {
    StartSession(Velder::Make<SessionInfo>(design));
}

void SessionAssistant::StartSession(Ref<SessionInfo> session) {
    // Routines of the session before must not run on into the new one.
    StopAllRoutines();
    if (!session) {
        // A null session means the selected design; with none selected there is nothing to play,
        // so this throws before the current session is replaced.
        if (!LevelDesign::selected) {
            throw Velder::InvalidOperationException("No level design is selected to start a session from");
        }
        session = Velder::Make<SessionInfo>(LevelDesign::selected);
    }
    // Has to be set before Run, because code of the rules, such as the hint, finds its session
    // through `current`.
    SessionInfo::current = session;
    // A win screen left without its continue paid nothing, so the device no longer keeps its win.
    if (const Ref<::PlayerManager> hub = PlayerManager; hub && hub->GameLoader) {
        Ref<GameLoader>(hub->GameLoader)->ForgetWonLevel();
    }
    // Called without a test, so a session handed in must already have its rule.
    session->rule->Run();
}

// The model's level is the last one completed, so the one to play is the next: with 11 stored,
// level 12 starts.
void SessionAssistant::StartSession() {
    const Ref<PlayerModel> player = Services::Resolve<PlayerModel>();
    LevelAssistant::PlayLevel(player->Level + 1, "Retry");
}

void SessionAssistant::RestartLevel() {
    // A press while a panel is still animating is ignored.
    if (CPanel::uiAnimation > 0) {
        return;
    }
    const Ref<::LivesManager> lives = LivesManager;
    // Without a life left, or without a manager to ask, the player goes to the map instead of into
    // the level.
    if (!lives || !lives->HasLives()) {
        Quit();
        return;
    }
    if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        // The cast picks the overload without arguments, as the name alone stands for three
        // functions.
        transitions->GoToMatch3("Game", static_cast<void (*)()>(&SessionAssistant::StartSession));
    }
}

void SessionAssistant::Quit() {
    // Stopped first, so that none of this object's routines works on the field while it is being
    // removed.
    StopAllRoutines();
    if (const Ref<FieldAssistant> field = FieldAssistant::main) {
        field->RemoveField();
    }
    Project::ClearDelegates();
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        // From here on PlayingRule gives null, so the debug actions no longer touch this session.
        session->isPlaying = false;
        if (session->rule) {
            session->rule->DisablePreboosters();
        }
    }
    if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        const Ref<::PlayerManager> hub = PlayerManager;
        transitions->GoToMap(hub ? hub->CurrentCoreScene() : MapManager::kSceneName, false);
    }
}

void SessionAssistant::PlayNextLevel() {
    const Ref<::PlayerManager> hub = Services::Resolve<::PlayerManager>();
    const Ref<PlayerModel> player = hub->PlayerModel;
    // Raised before the rewards are booked, so they carry the new number: with 11 stored, the
    // level becomes 12 and both rewards are booked under "12".
    ++player->Level;
    const std::string level = std::to_string(player->Level);
    hub->CoinsManager->AddCoins(CoinsEarnedThisLevel, LevelRewardCategory, level, player->LevelGUID);
    hub->AddResources(ResourcePool{{"s", 1}}, LevelRewardCategory, level, player->LevelGUID);

    const Ref<GameLoader> loader(hub->GameLoader);
    // The stored win is dropped only after its coins and resources have been added, so until then
    // it still stands for them.
    loader->ForgetWonLevel();
    loader->SyncHeldBack();
}

// Stores the win without raising the player's level, which PlayNextLevel does. With level 11, 30
// coins earned and 20 left to count, it keeps level 12 with 50 for "c" and 1 for "s".
void SessionAssistant::KeepWonLevel() {
    const Ref<::PlayerManager> hub = PlayerManager;
    if (!hub) {
        return;
    }
    // The level's coin reward is known from the win on, though it is counted on screen later.
    const Ref<SessionInfo> session = SessionInfo::current;
    const int coins = CoinsEarnedThisLevel + (session && session->rule ? session->rule->CoinsLeftToCount() : 0);
    hub->KeepWonLevel(hub->PlayerModel->Level + 1, ResourcePool{{"c", coins}, {"s", 1}});
}

// With a HUD the coins are credited when it calls back; without one they are credited at once, so
// the earnings don't depend on anything being drawn.
void SessionAssistant::CollectCoins(SpecialPiece specialPiece, Velder::Vector3 startPosition) {
    const Ref<UIAssistant> hud = UIAssistant::main;
    const Velder::Callback<> onArrival{this, [this, specialPiece] { OnCoinsEarned(specialPiece); }};
    if (hud) {
        hud->CollectCoin(startPosition, onArrival);
    } else {
        onArrival();
    }
}

void SessionAssistant::OnCoinsEarned(SpecialPiece special) {
    const Ref<::CoinsManager> coins = CoinsManager;
    // Without a manager nothing is credited, and the level's total stays as it was.
    if (!coins) {
        return;
    }
    const int earned = coins->AddPuzzleCoins(special);
    // The total grows by what the manager reports, not by an amount worked out here. KeepWonLevel
    // and PlayNextLevel both read it, so it must be raised before the call below.
    CoinsEarnedThisLevel += earned;
    // The coins that a won level's pieces earn are kept with the win as they land.
    const Ref<SessionInfo> session = SessionInfo::current;
    // Before the target is reached there is no win to store, and a piece that earned nothing
    // leaves the stored sum as it is. Otherwise the win is stored again with the new total.
    if (earned != 0 && session && session->rule && session->rule->TargetIsReached()) {
        KeepWonLevel();
    }
}

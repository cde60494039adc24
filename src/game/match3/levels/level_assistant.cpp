#include "game/match3/levels/level_assistant.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/debug.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/rules/ai_player.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

constexpr const char* kTestLevelNumber = "TestLevelNumber";

void PlayAutomatically() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session || !session->rule) {
        return;
    }
    const Ref<AIPlayer> player = AIPlayer::Create(session);
    if (!player) {
        Debug::Log("AI player is not implemented for this kind of levels");
        return;
    }
    session->rule->StartRoutine(player->Work(session));
}

/// The puzzle table, when the configuration has one with rows, names the file of a level. The game asks for the
/// player's next level; a level asked for by another number is read from that level's own row, not the next one's.
std::string LevelPath(int number) {
    std::string path = "Levels/level_" + std::to_string(number);
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>({}, nullptr);
    if (!config || !config->PuzzleLevels || config->PuzzleLevels->Count() < 1) {
        return path;
    }
    if (const Ref<PuzzleLevelTypeModel> row = config->PuzzleLevels->GetPuzzleLevelById(number)) {
        path = "Levels/" + row->LevelPath;
    }
    return path;
}

} // namespace

void LevelAssistant::Describe(TypeBuilder<LevelAssistant>& type) {}

void LevelAssistant::PlayLevel(int number, std::string origin) {
    testLevel = true;
    Preferences::SetInt(kTestLevelNumber, number);
    Origin = std::move(origin);
}

void LevelAssistant::TestLevel(int number) {
    testLevel = true;
    fromLevelEditor = true;
    Preferences::SetInt(kTestLevelNumber, number);
    Preferences::SetInt("LevelFromEditor", 1);
}

void LevelAssistant::RunAI() {
    Project::onLevelStart.Add(Delegate<void()>(&PlayAutomatically));
    Preferences::DeleteKey("TestLevelAI");
}

Ref<LevelDesign> LevelAssistant::GetDesign(int levelNumber) const {
    if (levelNumber < 1 || levelNumber > static_cast<int>(designs.size())) {
        return nullptr;
    }
    return designs[levelNumber - 1];
}

void LevelAssistant::Awake() {
    StartRoutine(Loading());
}

Routine LevelAssistant::Loading() {
    co_yield NextFrame{};
    const int number = Preferences::GetInt(kTestLevelNumber);
    // Levels count from 1: the board scene loaded while the game starts has no level asked of it.
    if (number >= 1 && !_levels.Contains(number)) {
        const std::string path = LevelPath(number);
        if (const Ref<TextAsset> document = Resources::Load<TextAsset>(path)) {
            try {
                const Ref<LevelDesign> design = LevelDesign::FromText(document->text);
                // A file that holds another level, as a level's temporary stand-in does, plays as the level asked
                // for: the retry after a loss, its goals and its booking all go by this number.
                design->number = number;
                _levels.Set(number, design);
            } catch (const std::exception& problem) {
                Debug::LogError("The level \"" + path + "\" cannot be read: " + problem.what());
            }
        } else {
            Debug::LogError("There is no level at \"" + path + "\"");
        }
    }
    if (testLevel) {
        StartTestLevel();
    }
}

void LevelAssistant::StartTestLevel() {
    const Ref<LevelDesign> design = _levels.GetOr(Preferences::GetInt(kTestLevelNumber));
    if (!design) {
        // Nothing can be played: the player goes back to the map, and the attempt costs no life.
        testLevel = false;
        if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
            transitions->GoToMap(hub ? hub->CurrentCoreScene() : MapManager::kSceneName, true);
        }
        return;
    }
    LevelDesign::selected = design;
    if (const Ref<SessionAssistant> owner = SessionAssistant::main) {
        owner->StartSession(design);
    }
    Preferences::DeleteKey("TestLevel");
    if (SessionInfo::current) {
        SessionInfo::current->ResetCounters();
    }
}

VELDER_REGISTER(LevelAssistant);

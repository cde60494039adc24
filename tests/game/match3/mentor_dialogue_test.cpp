/*
 * Plays the shipped first level with the automatic player and prints one line of state for each of
 * twenty simulated seconds. The fixture spawns the objects the session runs beside, then the test
 * installs a session as the shared current one and starts its rule. Each sample reads shared
 * statics for the dialogue, bubble, highlight and slots. The test body expects nothing of these
 * values, so its result is the printed trace.
 */
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/widgets/button.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/dialogue.h"
#include "game/match3/dialogue/speech_bubble.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/mentor/action_mentor.h"
#include "game/match3/mentor/character_actions.h"
#include "game/match3/mentor/board_actions.h"
#include "game/match3/view/slot_highlight.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "support/engine_test.h"

#include <iostream>

using namespace Velder;

namespace {

class ShippedMentorTest : public Testing::EngineTest {
protected:
    ShippedMentorTest() {
        Spawn("{ base: Match3Rules/Registry }");
        Spawn("{ Project: {} }");
        Spawn("{ FieldAssistant: {} }");
        Spawn("{ active: false, SessionAssistant: {} }");
    }
};

TEST_F(ShippedMentorTest, Debug) {
    const Ref<TextAsset> text = Resources::Load<TextAsset>("Levels/level_1");
    const Ref<LevelDesign> design = LevelDesign::FromText(text->text);
    Preferences::SetInt("LevelFromEditor", 1);
    LevelAssistant::RunAI();
    // The session has to be current before its rule is started, since the next line and each
    // sample reach the rule through this static.
    SessionInfo::current = Make<SessionInfo>(design);
    SessionInfo::current->rule->Run();
    for (int i = 0; i < 20; ++i) {
        RunSeconds(1);
        const auto dialogues = ILiveContent::GetAll<Dialogue>();
        const Ref<SpeechBubble> bubble = ActionSay::bubble;
        // Only the first dialogue's running flag is printed, however many are live; with none it
        // reads 0.
        std::cout << i << " dialogues " << dialogues.size() << " running " << (dialogues.empty() ? false : dialogues[0]->IsRunning())
                  << " bubble " << (bool)bubble;
        if (bubble) {
            // The bubble's flag also depends on its parents being active, while the click
            // handler's is its own alone. A missing handler or animator prints 0, the same as an
            // idle one.
            std::cout << " active " << bubble->Entity()->IsActiveInHierarchy() << " click "
                      << (bubble->clickHandler ? bubble->clickHandler->Entity()->IsActiveSelf() : false) << " anim "
                      << (bubble->animator ? bubble->animator->IsPlaying() : false);
        }
        // The three flags print without spaces: "hl 100" means switched on itself, but under an
        // inactive parent and not shown.
        if (const auto h = ActionHighlightSlots::highlight) {
            std::cout << " hl " << h->Entity()->IsActiveSelf() << h->Entity()->IsActiveInHierarchy() << h->IsShown();
        }
        // Here -1 means no interactive set exists, while 0 means an empty one. The cast keeps -1
        // from turning into a huge unsigned number.
        std::cout << " moves " << SessionInfo::current->GetMovesCount() << " inter " << (Slot::interactive ? (int)Slot::interactive->size() : -1);
        std::cout << " mode " << static_cast<int>(SessionInfo::current->rule->GetMode()) << " tapped " << Dialogue::TapForPlayer() << "\n";
    }
}

} // namespace

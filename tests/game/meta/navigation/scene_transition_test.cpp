#include "../buildings/core_map_fixture.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/navigation/transition_screens.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

class SceneTransitionTest : public Testing::CoreMapTest {
protected:
    SceneTransitionTest() {
        OpenMap(Player(""));
        transitions = Services::Resolve<SceneTransitionManager>();
    }

    Ref<SceneTransitionManager> transitions;
};

} // namespace

TEST_F(SceneTransitionTest, AChangeBegunAsTheNewSceneWakesKeepsItsScreenUntilItIsRemoved) {
    // The map's change is still waiting for its pictures when the board's change begins; the board's screen stays
    // until the board removes it.
    transitions->GoToMap(hub->CurrentCoreScene(), false,
                         Callback<>::Unowned([this] { transitions->GoToMatch3("LoadingScene"); }));
    RunSeconds(1);
    EXPECT_TRUE(transitions->IsInTransition);
    EXPECT_TRUE(FindObjectOfType<TransitionHintsScreen>());

    transitions->RemoveTransitionScreen();
    RunSeconds(5);
    EXPECT_FALSE(transitions->IsInTransition);
    EXPECT_FALSE(FindObjectOfType<TransitionHintsScreen>());
}

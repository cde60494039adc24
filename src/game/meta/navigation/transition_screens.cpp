/*
 * Chooses one hint as the hints screen appears and switches the other hint objects off, and
 * registers by name the two methods that the overlay's animation calls. The choice depends on the
 * flag that Init stores, so Init has to run before the screen appears.
 */
#include "game/meta/navigation/transition_screens.h"

#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "framework/core/random/random_utils.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

using namespace Velder;
using Tessaro::Dependency::Services;

void TransitionHintsScreen::Describe(TypeBuilder<TransitionHintsScreen>& type) {
    type.Field("_hints", &TransitionHintsScreen::_hints);
}
VELDER_REGISTER(TransitionHintsScreen);

void TransitionHintsScreen::OnAppeared() {
    UIViewController::OnAppeared();
    const Ref<PuzzleLevelsTypeModel> levels = Services::Resolve<ConfigModel>()->PuzzleLevels;
    if (!levels || _hints.empty()) {
        return;
    }
    // With the player's Level at 7, the flag asks for the hints of level 8; without it, those of
    // level 7 are used. A level that isn't found leaves HintsSelected empty, and ChooseHint then
    // draws from all the hints.
    const auto level =
        levels->GetPuzzleLevelById(Services::Resolve<PlayerModel>()->Level + (_showCurrentLevel ? 1 : 0));
    HintsSelected = level ? level->Hints : std::vector<int>();

    Tessaro::Utils::RandomUtils::SeedFromClock();
    const int chosen = ChooseHint();
    for (int i = 0; i < std::ssize(_hints); ++i) {
        _hints[i]->SetActive(i == chosen);
    }
}

int TransitionHintsScreen::ChooseHint() const {
    const int count = static_cast<int>(_hints.size());
    if (HintsSelected.empty()) {
        return Random::Range(0, count);
    }
    // The configured numbers are indexes into _hints: with 5 hints, a configured 9 shows the one
    // at index 4. OnAppeared has already returned if there are no hints, so count - 1 is never
    // negative.
    return Maths::Clamp(HintsSelected[Random::Range(0, static_cast<int>(HintsSelected.size()))], 0, count - 1);
}

void TransitionScreen::Describe(TypeBuilder<TransitionScreen>& type) {
    type.Method("CloseScene", &TransitionScreen::CloseScene);
    type.Method("FinishTransition", &TransitionScreen::FinishTransition);
}
VELDER_REGISTER(TransitionScreen);

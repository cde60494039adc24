/*
 * Keeps the completed tutorials as a plain list of ids, which is searched from the front and to
 * which completing a tutorial adds no id twice.
 */
#include "game/meta/tutorials/model/tutorial_model.h"

#include <algorithm>

using namespace Velder;

Ref<TutorialModel> TutorialModel::Init(std::vector<int> tutorialsCompleted) {
    _tutorialsCompleted = std::move(tutorialsCompleted);
    return Ref<TutorialModel>(this);
}

void TutorialModel::CompleteTutorial(int id) {
    // Id 999 is stored once, 1000 never.
    if (id < kFirstRepeatingId && !IsTutorialCompleted(id)) {
        _tutorialsCompleted.push_back(id);
    }
}

void TutorialModel::ForgetTutorial(int id) {
    std::erase(_tutorialsCompleted, id);
}

bool TutorialModel::IsTutorialCompleted(int id) const {
    return std::ranges::find(_tutorialsCompleted, id) != _tutorialsCompleted.end();
}

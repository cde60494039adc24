#pragma once

#include <vector>

#include "engine/core/object.h"

/// The persistent ids of the tutorials that the player has completed.
class TutorialModel final : public Velder::Object {
public:
    /// Ids from here on are never remembered, so their tutorials run whenever their triggers pass.
    static constexpr int kFirstRepeatingId = 1000;

    Velder::Ref<TutorialModel> Init(std::vector<int> tutorialsCompleted);
    void CompleteTutorial(int id);
    /// The tutorial counts as not done again.
    void ForgetTutorial(int id);

    bool IsTutorialCompleted(int id) const;
    int Count() const { return static_cast<int>(_tutorialsCompleted.size()); }
    /// 0 past the end.
    int GetTutorialIdByIndex(int index) const { return index >= 0 && index < Count() ? _tutorialsCompleted[index] : 0; }

private:
    std::vector<int> _tutorialsCompleted;
};

#pragma once

#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

#include <optional>
#include <string>
#include <vector>

class LevelDesign;

/// Turns a request to play level N into a running session: the caller names the level before the board scene
/// loads, and this component loads its design once the scene is up and hands it to the session owner.
class LevelAssistant final : public VelderBehaviourAssistant<LevelAssistant> {
public:
    static void Describe(Velder::TypeBuilder<LevelAssistant>& type);

    static void PlayLevel(int number, std::string origin);
    /// The entry of the level tests, which marks the session as one from the editor.
    static void TestLevel(int number);
    /// Lets the automatic player take the next level that starts.
    static void RunAI();

    Velder::Ref<LevelDesign> GetDesign(int levelNumber) const;

    static inline bool testLevel = false;
    static inline bool fromLevelEditor = false;
    static inline std::string Origin;

    std::vector<Velder::Ref<LevelDesign>> designs;

private:
    void Awake() override;
    Velder::Routine Loading();
    void StartTestLevel();

    Velder::OrderedMap<int, Velder::Ref<LevelDesign>> _levels;
};

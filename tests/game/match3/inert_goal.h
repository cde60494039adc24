#pragma once

#include "game/match3/goals/i_level_goal.h"

#include <vector>

namespace Testing {

/// A level goal that counts nothing, shows nothing and is never complete nor failed, for test goals that answer only
/// what their test asks.
class InertGoal : public ILevelGoal {
public:
    bool IsComplete() override { return false; }
    bool IsFailed() override { return false; }
    Velder::Event<>* GetControlEvent() override { return nullptr; }
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCounters(const Velder::Ref<SessionInfo>&) override { return {}; }
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCountersOnGame(const Velder::Ref<SessionInfo>&) override {
        return {};
    }
    std::vector<Velder::Ref<TargetCounter>> GetPreviewCounters(const Velder::Ref<ILevelGoal>&,
                                                               const Velder::Ref<LevelDesign>&,
                                                               const Velder::Ref<LevelGoalInfo>&,
                                                               PreviewType) override {
        return {};
    }
    void ShowValue(const Velder::Ref<TargetCounter>&) override {}
    int GetAssess(const Velder::Ref<Slot>&) override { return 0; }
    void Serialize(pugi::xml_node&) override {}
    void Deserialize(const pugi::xml_node&, const Velder::Ref<LevelGoalInfo>&) override {}
};

} // namespace Testing

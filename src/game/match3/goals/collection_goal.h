#pragma once

#include "game/match3/goals/i_level_goal.h"

class CollectionEffect;

/// Asks for a number of destroyed contents of one kind, or for every one of them on the board. Each collected
/// content flies to the counter as an icon, and the counter shows it when it lands.
class CollectionGoal : public ILevelGoal {
public:
    static constexpr const char* targetCount_parameter = "count";

    static void Describe(Velder::TypeBuilder<CollectionGoal>& type);

    bool IsComplete() override;
    bool IsFailed() override { return false; }
    Velder::Event<>* GetControlEvent() override { return nullptr; }
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCounters(const Velder::Ref<SessionInfo>& session) override;
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCountersOnGame(const Velder::Ref<SessionInfo>& session) override;
    std::vector<Velder::Ref<TargetCounter>> GetPreviewCounters(const Velder::Ref<ILevelGoal>& goal,
                                                               const Velder::Ref<LevelDesign>& design,
                                                               const Velder::Ref<LevelGoalInfo>& info,
                                                               PreviewType type) override;
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    void ShowValue(const Velder::Ref<TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& element) override;
    void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) override;

    int Count() const { return count; }
    void SetCount(int value) { count = value; }
    const Velder::Ref<::TargetCounter>& TargetCounter() const { return _counter; }
    void SetTargetCounter(const Velder::Ref<::TargetCounter>& value) { _counter = value; }

    /// The widget template; copies are taken from the registry by its name.
    Velder::Ref<::TargetCounter> counter;
    Velder::Ref<CollectionEffect> collectionEffect;
    /// Every content of the kind on the board must go; the amount is the live count.
    bool toDestroyAllTargets = false;
    /// The flying icon takes the collected content's picture.
    bool setItem = true;
    int count = 0;

protected:
    virtual void OnSlotContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    /// The live contents of the kind that are not being destroyed.
    int LiveTargets() const;
    /// Sends the icon of a collected content to the counter; the counter shows `snapshot` when it lands.
    void Collect(const Velder::Ref<ISlotContent>& content);

    Velder::Ref<::TargetCounter> _counter;
};

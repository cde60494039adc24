/*
 * Declares a goal whose remaining amount is shared by the whole class: SetInfo sets it, destroyed
 * ingredients lower it, and IsComplete reads it. The counter template and the effect template are
 * fields of the goal, while the counter made for the running level is kept apart in a private one.
 */
#pragma once

#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/grid/int2.h"

class CollectionEffect;

/// Asks for ingredients to be brought down and out of the board. Its amounts are class-wide, for the generators
/// that make the ingredients.
class IngredientsGoal final : public ILevelGoal {
public:
    // These names are keys into the level info; SetInfo and Deserialize must use the same ones.
    static constexpr const char* targetCount_parameter = "target";
    static constexpr const char* activeCount_parameter = "active";
    static constexpr const char* generate_random_paramenter = "random";
    static constexpr const char* scroll_whole = "scroll_whole";
    // Rows added when ChangeDeepIndex places low content near the top of the field.
    static constexpr int kSlotCameraOffset = 3;

    static void Describe(Velder::TypeBuilder<IngredientsGoal>& type);
    static int2 GetNextCoordinate(Side side);

    // Tests for less than one, not for zero, because the count can pass below zero when extra
    // ingredients go before the listener is removed.
    bool IsComplete() override { return targetCount < 1; }
    bool IsFailed() override { return false; }
    // No event is needed, as OnContentDestroyed starts each refresh itself.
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
    int GetAssessDistance(const Velder::Ref<Slot>& slot, const Velder::Ref<Slot>& origin) override { return 0; }
    int ChangeDeepIndex() override;
    void Serialize(pugi::xml_node& element) override;
    void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) override;

    // Ingredients still to collect. A second goal's SetInfo would overwrite it, so one running
    // goal of this class is assumed.
    static inline int targetCount = 0;
    static inline int activeCount = 0;
    static inline float generateRandomValue = 0.4f;
    static inline bool scrollWhole = false;

    Velder::Ref<TargetCounter> counter;
    Velder::Ref<CollectionEffect> collectionEffect;

private:
    void OnContentDestroyed(const Velder::Ref<ISlotContent>& content);
    int Walk(const Velder::Ref<Slot>& slot, Side up) const;

    // The live counter made from the template in `counter`. Empty until GetCurrentCounters runs,
    // and then OnContentDestroyed sends no icon.
    Velder::Ref<TargetCounter> _counter;
};

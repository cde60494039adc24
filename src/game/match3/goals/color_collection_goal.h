/*
 * Declares a goal whose progress is kept by colour: one map holds the amounts left and another the
 * widgets that show them. The level info supplies the amounts through SetInfo, and destruction
 * events then lower them.
 */
#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/board/contents/item_color.h"
#include "game/match3/goals/i_level_goal.h"

class CollectionEffect;
class TargetCounterColor;

/// Asks for a number of destroyed chips of each of several colours, with a counter of its colour for each.
class ColorCollectionGoal final : public ILevelGoal {
public:
    // The number of colour entries in the level info, not a number of chips.
    static constexpr const char* targetCount_parameter = "count";
    // Key pattern for a single entry; EntryName puts the index in place of {0}.
    static constexpr const char* collectionSize_parameter = "count_{0}";
    // Names the saved attribute, which holds the joined list of amounts, unlike the level
    // parameter of the same text.
    static constexpr const char* collectionSize_XMLattribute = "count";

    static void Describe(Velder::TypeBuilder<ColorCollectionGoal>& type);

    bool IsComplete() override;
    bool IsFailed() override { return false; }
    // With no control event the base has nothing to listen to, so the goal calls Control itself.
    Velder::Event<>* GetControlEvent() override { return nullptr; }
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCounters(const Velder::Ref<SessionInfo>& session) override;
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCountersOnGame(const Velder::Ref<SessionInfo>& session) override {
        return _result;
    }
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

    static std::string EntryName(int index);

    Velder::Ref<TargetCounterColor> counter;
    Velder::Ref<CollectionEffect> collectionEffect;
    // Chips still to destroy for each colour; finished colours stay in the map at 0.
    Velder::OrderedMap<ItemColor, int> colorTarget;
    // Filled by GetCurrentCounters with the same widgets as _result.
    Velder::OrderedMap<ItemColor, Velder::Ref<TargetCounterColor>> colorCounters;

private:
    void OnSlotContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    void CheckCompleted(bool sendEvent);
    Velder::Ref<TargetCounterColor> MakeWidget(ItemColor color) const;

    // The widgets of the latest GetCurrentCounters call, returned again during play without making
    // new ones.
    std::vector<Velder::Ref<TargetCounter>> _result;
};

#pragma once

#include "game/match3/goals/collection_goal.h"

class HitContext;

/// Asks for every cell to be covered with carpet, and spreads the carpet: the cells that a match or a blast
/// involving carpet reaches are marked, and lay their carpet when they are hit.
class CarpetGoal : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<CarpetGoal>& type) {}

    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    bool IsComplete() override;
    void ShowValue(const Velder::Ref<::TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
    int GetAssessDistance(const Velder::Ref<Slot>& slot, const Velder::Ref<Slot>& origin) override { return 0; }

protected:
    virtual void OnContentAdded(const Velder::Ref<ISlotContent>& content);
    virtual void OnHitSolution(const Velder::Ref<HitContext>& context);
    void AddEffect(const Velder::Ref<ISlotContent>& content);
    /// What is still to cover, from the board as it stands.
    virtual int Uncovered() const;
    void Finish(const Velder::Ref<::TargetCounter>& counter);
    /// Adds to the assessment what hitting the cell's current content is worth.
    static int ContentWorth(const Velder::Ref<Slot>& slot);
};

/// Asks only for the carpet holders to be covered.
class TargetedCarpetGoal final : public CarpetGoal {
public:
    static void Describe(Velder::TypeBuilder<TargetedCarpetGoal>& type) {}

    int GetAssess(const Velder::Ref<Slot>& slot) override;

protected:
    void OnContentAdded(const Velder::Ref<ISlotContent>& content) override;
    int Uncovered() const override;
};

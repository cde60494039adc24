#pragma once

#include "game/match3/goals/collection_goal.h"

/// The goals of the obstacles. Each counts as `CollectionGoal` does, and tells the airplane and the automatic player
/// which cells hold its obstacle.

class IceGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<IceGoal>& type) {}
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

class LiquoriceLockGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<LiquoriceLockGoal>& type) {}
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

class SandwichGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<SandwichGoal>& type) {}
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

/// Breakable chips, wish stones included.
class CookieGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<CookieGoal>& type) {}
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

class PineconeGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<PineconeGoal>& type) {}
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

/// Counts the ground left on the board, gold bars included.
class GroundGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<GroundGoal>& type) {}
    void ShowValue(const Velder::Ref<::TargetCounter>& counter) override;
    /// The gold bars, being ground, must go too: the check counts what the counter shows.
    bool IsComplete() override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

class GoldBarGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<GoldBarGoal>& type) {}
    void ShowValue(const Velder::Ref<::TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

/// Counts the oil left, each time the board waits for a move.
class OilGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<OilGoal>& type) {}

    /// Whether the oil is gone is read from the board, or clearing the last oil would cost one more move.
    OilGoal() { toDestroyAllTargets = true; }
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    void ShowValue(const Velder::Ref<::TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;

private:
    void OnUpdateCounter();
};

/// Counts notes once they have left their generator.
class MusicGoal final : public CollectionGoal {
public:
    static void Describe(Velder::TypeBuilder<MusicGoal>& type) {}
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
};

/// Counts a broken wish stone only by chance.
class WishCookieGoal final : public CollectionGoal {
public:
    static constexpr const char* empty_percentage_parameter = "empty_percentage";

    static void Describe(Velder::TypeBuilder<WishCookieGoal>& type) {}
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& element) override;
    void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) override;

    static inline float emptyPercentage = 0.4f;

protected:
    void OnSlotContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content) override;
};

/// Counts the apples left on the trees.
class ApplesGoal final : public CollectionGoal {
public:
    static constexpr int kAppleSlots = 4;

    static void Describe(Velder::TypeBuilder<ApplesGoal>& type) {}
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    void ShowValue(const Velder::Ref<::TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;

private:
    void OnChangeLayer(const Velder::Ref<ISlotContent>& content);
    void OnUpdateCounter(const Velder::Ref<ISlotContent>& content);
};

/// Counts the hits that the exploding targets still take.
class ExplodingTargetGoal final : public CollectionGoal {
public:
    static constexpr int kExplodingSlots = 2;

    static void Describe(Velder::TypeBuilder<ExplodingTargetGoal>& type) {}
    void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                 bool randomizeColors) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;

private:
    void OnTargetCountersUpdated();

    /// The count has been taken from the targets' blows, on the panel's first build; a later build shows it as it is.
    bool _counted = false;
};

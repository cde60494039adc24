#pragma once

#include "game/meta/dragons/config/dragon_type_model.h"

class ConfigModel;

/// A dragon that the player owns.
class DragonModel final : public Velder::Object {
public:
    /// How a kind of dragon is shown. The first two are never worked out.
    enum class State { LockedByMission, UnlockedByMission, Obtained, MaxLevel, LockedByIsland, LockedByParents };

    static constexpr const char* kTotalFeedingSteps = "FEEDING_STEPS";

    /// A level below 1 is stored as 1.
    DragonModel(Velder::Ref<DragonTypeModel> type, std::string name, Velder::Vector3 position, Velder::Vector3 rotation,
                int level, int maxLevel, int feedStep, int totalFeedingSteps);

    static bool IsOwned(State state) { return state == State::Obtained || state == State::MaxLevel; }

    int Id() const { return TypeModel->Id; }
    /// Never below 1.
    int Level() const { return _level < 1 ? 1 : _level; }
    /// Stores the value as it is.
    void SetLevel(int level) { _level = level; }
    bool IsMaxLevel() const { return Level() >= MaxLevel; }

    /// One step, which the caller pays for; says whether the level rose.
    bool Feed();
    /// A name the player gave, which stays whatever the language.
    void SetName(std::string name) {
        DragonName = std::move(name);
        NamedByPlayer = true;
    }
    void SetTransform(Velder::Vector3 position, Velder::Vector3 rotation);

    std::string DragonName;
    /// Without a name of the player's own, `DragonName` is its kind's name in the language of this start, and none is
    /// saved, so that the next start names it in its own language.
    bool NamedByPlayer = false;
    Velder::Vector3 Position;
    Velder::Vector3 Rotation;
    int MaxLevel = 0;
    /// The steps done at this level.
    int FeedStep = 0;
    int TotalFeedingSteps = 0;
    Velder::Ref<DragonTypeModel> TypeModel;

private:
    int _level = 1;
};

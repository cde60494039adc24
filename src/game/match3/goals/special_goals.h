/*
 * Declares two level goals that answer the questions of ILevelGoal from opposite sides. The gummy
 * bear goal counts down: SetCount gives it a number, it is complete once the count is below one,
 * and it cannot fail. The timer goal can fail, which happens when its time drops below one before
 * it is marked complete. Both supply counters for the session, for the running game and for the
 * level preview. The bear goal writes and reads nothing in Serialize and Deserialize, while the
 * timer goal has its own versions of both.
 */
#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/goals/i_level_goal.h"

namespace Velder {
class SpriteRenderer;
}

// Only declared here, so inline code in this header can hold references to these two classes but
// cannot use their members.
class CollectionEffect;
class GummyBear;

/// Asks for the gummy bears to be freed; the bears tell it themselves.
class GummyBearGoal final : public ILevelGoal {
public:
    static void Describe(Velder::TypeBuilder<GummyBearGoal>& type);

    // A new goal has a count of 0 and already reads as complete, so the count has to be set before
    // this answer means anything. With a count of 2 it is false; at 0 or below it is true.
    bool IsComplete() override { return count < 1; }
    bool IsFailed() override { return false; }
    Velder::Event<>* GetControlEvent() override { return nullptr; }
    bool ActiveContentCompleted() const override;
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCounters(const Velder::Ref<SessionInfo>& session) override;
    std::vector<Velder::Ref<TargetCounter>> GetCurrentCountersOnGame(const Velder::Ref<SessionInfo>& session) override;
    std::vector<Velder::Ref<TargetCounter>> GetPreviewCounters(const Velder::Ref<ILevelGoal>& goal,
                                                               const Velder::Ref<LevelDesign>& design,
                                                               const Velder::Ref<LevelGoalInfo>& info,
                                                               PreviewType type) override;
    void ShowValue(const Velder::Ref<TargetCounter>& counter) override;
    int GetAssess(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& element) override {}
    void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) override {}

    void DecreaseGummyGoal();
    /// Sends the bear's icon to the counter.
    void CollectionEffect(const Velder::Ref<GummyBear>& bear, const Velder::Ref<Velder::SpriteRenderer>& icon);

    int Count() const { return count; }
    // Takes the number as given, with no lower bound; zero or a negative number completes the goal
    // at once.
    void SetCount(int value) { count = value; }

    Velder::Ref<TargetCounter> counter;
    // The leading :: is required: within this class the plain name means the method above, which
    // hides the global class.
    Velder::Ref<::CollectionEffect> collectionEffect;
    int count = 0;
    bool lastGummy = false;

private:
    void OnBearArrived();

    Velder::Ref<TargetCounter> _counter;
};

/// Runs a clock beside the level's other goals: they must be met before it runs out.
class TimerGoal final : public ILevelGoal, public ISounded {
public:
    static constexpr const char* timer_parameter = "timer";

    static void Describe(Velder::TypeBuilder<TimerGoal>& type);
    /// "1:30" for 90 seconds.
    static std::string TimerFormat(int seconds);

    bool IsComplete() override;
    // Completion wins over the clock: at time 0 the goal has failed only while complete is false.
    // The members start as 0 and false, so the goal reads as failed until time is at least 1.
    bool IsFailed() override { return !complete && time < 1; }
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
    // The clock prefers no slot, so each one is rated 0 whatever it holds.
    int GetAssess(const Velder::Ref<Slot>& slot) override { return 0; }
    void Serialize(pugi::xml_node& element) override;
    void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) override;
    std::vector<std::string> GetSoundNames() const override { return {"TickTock"}; }

    Velder::Ref<TargetCounter> counter;
    int time = 0;
    bool complete = false;

private:
    /// The level is played and nothing stands between the player and the board.
    static bool BoardIsThePlayers();
    /// Ends once the board has been the player's for another second; once the other goals are met, whoever holds the
    /// board.
    Velder::Routine OneSecondOfPlay();
    Velder::Routine Clock();

    Velder::Ref<TargetCounter> _counter;
    float _secondPlayed = 0;
};

#pragma once

#include "engine/core/event.h"
#include "engine/core/maths/vector.h"
#include "game/match3/kit/content/i_live_content.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace pugi {
class xml_node;
}

class ContentSound;
class IEffect;
class ISlotContent;
class LevelDesign;
class LevelGoalInfo;
class SessionInfo;
class Slot;
class TargetCounter;

/// What a deep level asks the first open goal: where to scroll next.
class IDeepLevelGoal {
public:
    virtual ~IDeepLevelGoal() = default;
    virtual int ChangeDeepIndex() = 0;
    virtual int ChangeDeepHorizontalIndex() = 0;
};

/// What a preview of a level's goals shows: the amounts asked for, every goal done, or the running level.
enum class PreviewType { Target, Complete, Current };

/// One goal of a level. It hears the board's events, counts what it is about, drives its counters on the goal
/// panel and tells the session when the target is reached.
class ILevelGoal : public ILiveContent, public IDeepLevelGoal {
public:
    static constexpr const char* postfix = "Goal";

    static void Describe(Velder::TypeBuilder<ILevelGoal>& type);

    /// A goal class's name without "Goal", in words; empty for a type that is no goal.
    static std::string GetName(const std::type_info& type);
    /// The goal class of that exact name, or null.
    static const Velder::Type* GetModeByName(const std::string& name);

    void Initialize() override;

    /// No content of its kind is left in the visible cells.
    virtual bool ActiveContentCompleted() const;
    virtual bool IsComplete() = 0;
    virtual bool IsFailed() = 0;
    /// An event that makes the goal refresh its counters; null for none. The goal holds it unowned, so it must
    /// outlive the goal.
    virtual Velder::Event<>* GetControlEvent() = 0;
    /// Makes the counters of the running level.
    virtual std::vector<Velder::Ref<TargetCounter>> GetCurrentCounters(const Velder::Ref<SessionInfo>& session) = 0;
    virtual std::vector<Velder::Ref<TargetCounter>>
    GetCurrentCountersOnGame(const Velder::Ref<SessionInfo>& session) = 0;
    /// Counters for a level that is not running; `goal` is the template, or the running goal for `Current`.
    virtual std::vector<Velder::Ref<TargetCounter>> GetPreviewCounters(const Velder::Ref<ILevelGoal>& goal,
                                                                       const Velder::Ref<LevelDesign>& design,
                                                                       const Velder::Ref<LevelGoalInfo>& info,
                                                                       PreviewType type) = 0;
    virtual void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session) {}
    /// The session calls this one, as it emits the goal.
    virtual void SetInfo(const Velder::Ref<LevelGoalInfo>& info, const Velder::Ref<SessionInfo>& session,
                         bool randomizeColors) {}
    virtual void ShowValue(const Velder::Ref<TargetCounter>& counter) = 0;
    /// What hitting the cell is worth to this goal.
    virtual int GetAssess(const Velder::Ref<Slot>& slot) = 0;
    virtual int GetAssessDistance(const Velder::Ref<Slot>& slot, const Velder::Ref<Slot>& origin);
    int ChangeDeepIndex() override;
    int ChangeDeepHorizontalIndex() override;
    virtual void Serialize(pugi::xml_node& element) = 0;
    virtual void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelGoalInfo>& info) = 0;

    void SubsribeToUpdate(const Velder::Ref<TargetCounter>& counter);
    void ForceUpdateCounters() { Control(); }

    /// The kind of content it counts, compared by template.
    Velder::Ref<ISlotContent> target;
    std::vector<Velder::Ref<TargetCounter>> counters;
    Velder::Ref<ContentSound> sound;
    /// From `GetControlEvent`, and let go once the goal is complete.
    Velder::Event<>* control = nullptr;

protected:
    using Counters = std::vector<Velder::Ref<TargetCounter>>;

    /// A fresh copy of a counter template, taken from the registry by its name; null without a template.
    static Velder::Ref<TargetCounter> CounterFrom(const Velder::Ref<TargetCounter>& counterTemplate);
    /// The counter of a goal that shows one amount: made, bound to the goal and kept in `widget`.
    Counters OneCounter(const Velder::Ref<TargetCounter>& counterTemplate, Velder::Ref<TargetCounter>& widget);
    static Counters Listed(const Velder::Ref<TargetCounter>& widget);
    /// The preview of a goal that shows one amount; `showTarget` writes the amount asked for.
    static Counters OnePreview(const Velder::Ref<TargetCounter>& counterTemplate, const Velder::Ref<ILevelGoal>& goal,
                               PreviewType type,
                               const std::function<void(const Velder::Ref<TargetCounter>&)>& showTarget);

    /// Refreshes every counter that is not complete yet.
    void Control();
    static void Control(const Velder::Ref<TargetCounter>& counter, int count);
    /// Puts a new icon on the board's folder at a point, from where it flies to a counter.
    static void PlaceOnBoard(const Velder::Ref<IEffect>& effect, Velder::Vector3 position);
};

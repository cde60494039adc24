/*
 * Runs two goals: one counts gummy bears, the other is a clock that lasts until the remaining
 * goals are done or time is up. For bears, counting and showing are separate steps: the count
 * falls first, and the counter follows when the icon arrives. The clock is a routine started by
 * SetInfo; it spends a second only after a full second of play, refreshes its counter, and at the
 * end hands the decision to the level's rule.
 */
#include "game/match3/goals/special_goals.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/contents/dirt.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/dialogue.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/gummy_bear.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

#include <algorithm>

using namespace Velder;

// Gummy bears

void GummyBearGoal::Describe(TypeBuilder<GummyBearGoal>& type) {
    type.Field("counter", &GummyBearGoal::counter);
    type.Field("collectionEffect", &GummyBearGoal::collectionEffect);
}

bool GummyBearGoal::ActiveContentCompleted() const {
    return !ILiveContent::Contains<GummyBear>(
        [](const Ref<GummyBear>& bear) { return bear->slot && bear->slot->isActiveSlot; });
}

std::vector<Ref<TargetCounter>> GummyBearGoal::GetCurrentCounters(const Ref<SessionInfo>& session) {
    // The amount is taken from the bears alive at this moment, so they must exist before the panel
    // asks for its counters.
    count = ILiveContent::Count<GummyBear>();
    return OneCounter(counter, _counter);
}

std::vector<Ref<TargetCounter>> GummyBearGoal::GetCurrentCountersOnGame(const Ref<SessionInfo>& session) {
    return Listed(_counter);
}

std::vector<Ref<TargetCounter>> GummyBearGoal::GetPreviewCounters(const Ref<ILevelGoal>& goal,
                                                                  const Ref<LevelDesign>& design,
                                                                  const Ref<LevelGoalInfo>& info, PreviewType type) {
    return OnePreview(counter, goal, type, [&](const Ref<TargetCounter>& widget) {
        std::vector<std::string> names;
        // No live bears can be counted for a level that is not running, so the level's big objects
        // are matched by name against the bear templates. Three big objects, two of them named
        // like a bear, show 2; no level shows 0.
        for (const Ref<GummyBear>& bear : Content::GetPrefabList<GummyBear>()) {
            names.push_back(bear->Name());
        }
        int amount = 0;
        for (const Ref<BigObjectSettings>& bigObject :
             design ? design->bigObjects : std::vector<Ref<BigObjectSettings>>{}) {
            if (bigObject->content && std::ranges::find(names, bigObject->content->name) != names.end()) {
                ++amount;
            }
        }
        widget->ShowValue(amount);
    });
}

void GummyBearGoal::DecreaseGummyGoal() {
    --count;
    // Compared with exactly zero, so the session hears of the last bear once. It is told false
    // here and true when an icon arrives, which lets it tell the two moments apart.
    if (count == 0) {
        lastGummy = true;
        if (SessionInfo::current) {
            SessionInfo::current->IsCompleteTarget(false);
        }
    }
}

void GummyBearGoal::CollectionEffect(const Ref<GummyBear>& bear, const Ref<SpriteRenderer>& icon) {
    const Ref<::CollectionEffect> effect =
        collectionEffect ? Content::Emit<::CollectionEffect>(collectionEffect) : nullptr;
    // Without an icon or a counter to fly to, the arrival is handled on the spot, so the session
    // still gets its second call. An effect made for nothing is killed.
    if (!effect || !_counter) {
        if (effect) {
            effect->Kill();
        }
        OnBearArrived();
        return;
    }
    // Starts from the given icon if there is one, else from the bear itself.
    PlaceOnBoard(effect, icon ? icon->GetTransform()->Position() : bear->GetTransform()->Position());
    effect->SetTarget(_counter->nodeTarget);
    effect->Play(true);
    if (icon) {
        effect->SetIcon(effect->icon, icon->GetSprite());
        for (const Ref<SpriteRenderer>& picture : {effect->icon, effect->shadow}) {
            if (picture) {
                picture->GetTransform()->SetRotation(icon->GetTransform()->Rotation());
            }
        }
    }
    // Any listener already on the effect is dropped, leaving OnBearArrived as the one that answers
    // its landing.
    effect->onReach.Clear();
    effect->onReach.Add(this, &GummyBearGoal::OnBearArrived);
    if (const Ref<ContentAnimator> animator = effect->GetComponent<ContentAnimator>()) {
        animator->Stop("OnAwake");
    }
}

void GummyBearGoal::OnBearArrived() {
    // Shows the count as it is on landing, not as it was at take-off. If two of three bears are
    // counted before the first icon lands, both landings show 1.
    ShowValue(_counter);
    if (lastGummy && SessionInfo::current) {
        SessionInfo::current->IsCompleteTarget(true);
    }
}

void GummyBearGoal::ShowValue(const Ref<TargetCounter>& widget) {
    // OnBearArrived may pass a null counter, when CollectionEffect had none to fly to.
    if (!widget) {
        return;
    }
    if (count < 1) {
        widget->Complete();
    } else {
        widget->ShowValue(count);
    }
}

// Content of type Dirt in the cell is worth 100, however many pieces there are; a cell without it
// is worth 0.
int GummyBearGoal::GetAssess(const Ref<Slot>& slot) {
    const std::vector<Ref<ISlotContent>> contents = slot->Content();
    return std::ranges::any_of(contents, [](const Ref<ISlotContent>& content) { return content.Is<Dirt>(); }) ? 100 : 0;
}

// The clock

void TimerGoal::Describe(TypeBuilder<TimerGoal>& type) {
    type.Field("counter", &TimerGoal::counter);
}

// Turns 125 into 2:05, and anything below zero into 0:00.
std::string TimerGoal::TimerFormat(int seconds) {
    seconds = std::max(seconds, 0);
    return Format("{0}:{1:00}", seconds / 60, seconds % 60);
}

void TimerGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session, bool randomizeColors) {
    // Set before the clock starts, since the routine counts down from it.
    time = info->Item(timer_parameter)->Int();
    StartRoutine(Clock());
}

bool TimerGoal::IsComplete() {
    // Once true, the answer is kept: a goal that later reports otherwise cannot set the clock
    // going again.
    if (complete) {
        return true;
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session) {
        return false;
    }
    // A second clock waits on the same goals as this one; asking it would ask this one again, without end.
    complete = std::ranges::all_of(session->GetGoals(), [](const Ref<ILevelGoal>& goal) {
        return !goal || goal.Is<TimerGoal>() || goal->IsComplete();
    });
    return complete;
}

// Tells whether the seconds should count now. No running session means no; a missing field, rule,
// HUD or popup stack is simply no obstacle.
bool TimerGoal::BoardIsThePlayers() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session || !session->isPlaying || Application::IsPaused()) {
        return false;
    }
    if (const Ref<FieldAssistant> field = FieldAssistant::main; field && field->IsGoalsAnimating) {
        return false;
    }
    if (session->rule && session->rule->placingPreboosters) {
        return false;
    }
    if (ILiveContent::Count<Dialogue>() > 0) {
        return false;
    }
    if (const Ref<UIAssistant> hud = UIAssistant::main;
        hud && hud->dropDownPausePanel && hud->dropDownPausePanel->IsOpen()) {
        return false;
    }
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    const Ref<Tessaro::GUIControl::UIStackController> stack =
        owner ? Ref<Tessaro::GUIControl::UIStackController>(owner->UIStackController) : nullptr;
    return !stack || stack->Count() == 0;
}

// Gathers frame times over as many frames as it takes to fill one second, leaving out the frames
// in which the player may not act.
Routine TimerGoal::OneSecondOfPlay() {
    while (_secondPlayed < 1) {
        co_yield NextFrame{};
        // Once the other goals are met the second only leads to showing it, and the level may be ending: whoever then
        // holds the board, it runs out.
        if (IsComplete() || BoardIsThePlayers()) {
            _secondPlayed += Time::DeltaTime();
        }
    }
    // Keeps the remainder for the next second, so the clock does not drift: 0.98 plus a frame of
    // 0.05 leaves 0.03. After a frame of 2.5 the next call finds 1.5 and returns without waiting.
    _secondPlayed -= 1;
}

Routine TimerGoal::Clock() {
    // The level's seconds are the player's: none go while the goals are shown over the board, the pieces taken along
    // drop in, the mentor speaks, the pause menu is open, a popup stands over the board or the game is away.
    while (true) {
        co_yield OneSecondOfPlay();
        // Checked before the subtraction, so goals met during this second do not cost it.
        if (IsFailed() || IsComplete()) {
            break;
        }
        --time;
        // The ticking begins with the step from 11 to 10.
        if (time <= 10 && sound) {
            sound->Play("TickTock");
        }
        ForceUpdateCounters();
    }
    // Meeting the goals wins over running out: if both hold after the same second, the clock ends
    // as complete and the rule is not touched.
    if (IsComplete()) {
        ForceUpdateCounters();
        co_return;
    }
    time = 0;
    while (true) {
        const Ref<LevelRule> rule = SessionInfo::current ? SessionInfo::current->rule : nullptr;
        // The mode is changed only from Wait, so whatever the rule is busy with finishes first.
        // With no session or rule the routine looks again each frame.
        if (rule && rule->GetMode() == PlayingMode::Wait) {
            rule->SetMode(PlayingMode::TargetChecking);
            co_return;
        }
        co_yield NextFrame{};
    }
}

void TimerGoal::ShowValue(const Ref<TargetCounter>& widget) {
    if (!widget) {
        return;
    }
    // Reads the kept flag rather than calling IsComplete, so drawing the clock does not question
    // the other goals.
    if (complete) {
        widget->Complete();
    } else {
        widget->ShowValue(TimerFormat(time));
    }
}

std::vector<Ref<TargetCounter>> TimerGoal::GetCurrentCounters(const Ref<SessionInfo>& session) {
    return OneCounter(counter, _counter);
}

std::vector<Ref<TargetCounter>> TimerGoal::GetCurrentCountersOnGame(const Ref<SessionInfo>& session) {
    return Listed(_counter);
}

std::vector<Ref<TargetCounter>> TimerGoal::GetPreviewCounters(const Ref<ILevelGoal>& goal,
                                                              const Ref<LevelDesign>& design,
                                                              const Ref<LevelGoalInfo>& info, PreviewType type) {
    return OnePreview(counter, goal, type, [&](const Ref<TargetCounter>& widget) {
        widget->ShowValue(TimerFormat(info ? info->Item(timer_parameter)->Int() : 0));
    });
}

void TimerGoal::Serialize(pugi::xml_node& element) {
    // Saves the seconds left, under the name that Deserialize and SetInfo read, so a restored
    // clock goes on from there. The started part of a second is not saved.
    element.append_attribute(timer_parameter) = time;
}

void TimerGoal::Deserialize(const pugi::xml_node& element, const Ref<LevelGoalInfo>& info) {
    // A snapshot without the attribute leaves the level's own time in place, and text that is no
    // number gives 0; unlike the ingredient goal, nothing here throws for a missing value.
    if (const pugi::xml_attribute attribute = element.attribute(timer_parameter)) {
        info->Item(timer_parameter)->SetInt(ParseInt(attribute.value()).value_or(0));
    }
}

VELDER_REGISTER(GummyBearGoal);
VELDER_REGISTER(TimerGoal);

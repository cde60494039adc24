/*
 * Sets the pace and the conditions of a dialogue: it waits for the player's move or for a time,
 * switches boosters and hints in the session, and hands out boosters. The two waiting steps hold
 * the script up by suspending their Logic, while the other two finish at once. The switches are
 * applied when the dialogue is created and again at the step's own turn, and can be turned back on
 * at its end. The session and the booster manager may be absent; the steps then leave out the part
 * that needs them.
 */
#include "game/match3/mentor/flow_actions.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/levels/level_xml.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(ActionWaitNextMove);
VELDER_REGISTER(ActionDelay);
VELDER_REGISTER(ActionSettings);
VELDER_REGISTER(ActionAddBooster);

void ActionWaitNextMove::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteFlag(element, "skip", skipMatching);
}

void ActionWaitNextMove::Deserialize(const pugi::xml_node& element) {
    skipMatching = ActionXml::ReadFlag(element, "skip", skipMatching);
}

Routine ActionWaitNextMove::Logic() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!session) {
        co_return;
    }
    // Taken once, before any waiting, because both the choice below and the wait itself look at
    // this same move.
    const MentorLevel::NextMove move = MentorLevel::TakeMoveBegunDuringALine(session);
    // A move made through the line before is counted already, and may have left the board falling or settled.
    const bool madeAlready = move.HasHappened();
    // Ends immediately for a move that was made already.
    co_yield WaitUntil([&] { return move.HasHappened(); });
    // Three ways on from here: a move made earlier waits until the board is waiting again, a fresh
    // one waits until the board settles, and with skipMatching set neither wait happens.
    if (madeAlready && !skipMatching) {
        co_yield MentorLevel::WaitUntilWaitingAgain(session);
    } else if (!skipMatching) {
        co_yield MentorLevel::WaitUntilSettled(session);
    }
    // This short pause follows in every case, also after a skipped wait.
    co_yield WaitSeconds{0.1f};
}

void ActionDelay::Serialize(pugi::xml_node& element) const {
    element.text().set(LevelXml::WriteFloat(duration).c_str());
}

// Stricter than the attributes of the other steps: text that is not a number throws, and the
// default of 1 is not used in its place.
void ActionDelay::Deserialize(const pugi::xml_node& element) {
    const std::optional<float> value = ParseFloat(element.text().get());
    if (!value) {
        throw FormatException(Format("\"{0}\" is no duration", element.text().get()));
    }
    duration = *value;
}

Routine ActionDelay::Logic() {
    co_yield WaitSeconds{duration};
}

std::string ActionDelay::GetDetails() const {
    // A duration of 1.5 reads "1.50 sec."
    return Format("{0:F2} sec.", duration);
}

void ActionSettings::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteFlag(element, "mBooster", mBooster);
    ActionXml::WriteFlag(element, "sBooster", sBooster);
    ActionXml::WriteFlag(element, "rollback", rollback);
    ActionXml::WriteFlag(element, "hints", hints);
    ActionXml::WriteText(element, "keyPath", keyPath);
}

void ActionSettings::Deserialize(const pugi::xml_node& element) {
    mBooster = ActionXml::ReadFlag(element, "mBooster", mBooster);
    sBooster = ActionXml::ReadFlag(element, "sBooster", sBooster);
    rollback = ActionXml::ReadFlag(element, "rollback", rollback);
    hints = ActionXml::ReadFlag(element, "hints", hints);
    keyPath = ActionXml::ReadText(element, "keyPath", keyPath);
}

// Overwrites the three switches without remembering what they were. Without a session nothing is
// changed.
void ActionSettings::Apply() {
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        session->settings.mBoostersEnable = mBooster;
        session->settings.sBoostersEnable = sBooster;
        session->settings.showHints = hints;
    }
}

// Makes the switches hold from the start, before the script reaches this step. Logic applies them
// again, as another settings step may have changed them in between.
void ActionSettings::OnDialogueCreated() {
    Apply();
}

Routine ActionSettings::Logic() {
    Apply();
    co_return;
}

// Turns everything on rather than restoring earlier values. With hints off and rollback off, the
// hints stay off after the dialogue.
void ActionSettings::OnDialogueComplete() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (rollback && session) {
        session->settings.mBoostersEnable = true;
        session->settings.sBoostersEnable = true;
        session->settings.showHints = true;
    }
}

void ActionAddBooster::Serialize(pugi::xml_node& element) const {
    ActionXml::WriteInt(element, "boosterType", static_cast<int>(boosterType));
    ActionXml::WriteInt(element, "quantity", quantity);
}

void ActionAddBooster::Deserialize(const pugi::xml_node& element) {
    boosterType = static_cast<BoostersManager::BoosterType>(
        ActionXml::ReadInt(element, "boosterType", static_cast<int>(boosterType)));
    quantity = ActionXml::ReadInt(element, "quantity", quantity);
}

Routine ActionAddBooster::Logic() {
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    // The type NONE, or a missing manager, grants nothing, but the counters are refreshed all the
    // same.
    if (boosterType != BoostersManager::BoosterType::NONE && boosters) {
        boosters->AddBoosters(boosterType, quantity);
    }
    // Has to follow the grant, so the counters on screen pick up the new amount.
    ItemCounter::RefreshAll();
    co_return;
}

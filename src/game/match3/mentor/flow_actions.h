#pragma once

#include "game/match3/dialogue/action_info.h"
#include "game/meta/economy/boosters/boosters_manager.h"

/// Waits until the player has made a move or used a booster, and by default until the board has settled after it.
class ActionWaitNextMove final : public ActionInfo {
public:
    ActionWaitNextMove() { SetName("ActionWaitNextMove"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;

    /// Goes on as soon as the move is counted, while pieces may still fall.
    bool skipMatching = false;
};

/// Waits a while, in game time.
class ActionDelay final : public ActionInfo {
public:
    ActionDelay() { SetName("ActionDelay"); }

    /// The duration is the element's text.
    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    std::string GetDetails() const override;

    float duration = 1;
};

/// Switches boosters and hints of the session for the length of the dialogue.
class ActionSettings final : public ActionInfo {
public:
    ActionSettings() { SetName("ActionSettings"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueComplete() override;
    void OnDialogueCreated() override;
    void Apply();

    bool mBooster = true;
    bool sBooster = true;
    /// Switches all three back on at the end of the dialogue.
    bool rollback = true;
    bool hints = true;
    std::string keyPath = "untitled";
};

/// Gives the player boosters.
class ActionAddBooster final : public ActionInfo {
public:
    ActionAddBooster() { SetName("ActionAddBooster"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;

    BoostersManager::BoosterType boosterType = BoostersManager::BoosterType::HAMMER;
    int quantity = 1;
};

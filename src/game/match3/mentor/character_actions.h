#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/dialogue/action_info.h"

#include <optional>

class Character;
class SpeechBubble;

/// Shows a character in a corner of the screen, changes its pose, or sends it off.
class ActionCharacter final : public ActionInfo {
public:
    enum class Corner { Left, Right };
    enum class ActionType { Show, Hide };

    using CornerTable = Velder::OrderedMap<std::string, Velder::Ref<Character>>;

    ActionCharacter() { SetName("ActionCharacter"); }

    /// Where a corner's character is anchored in the dialogue's canvas.
    static Velder::Vector2 GetAnchoredPosition(Corner corner);

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueStart() override;
    void OnDialogueComplete() override;
    State GetState() const override;
    std::string GetDetails() const override;

    /// None when the script names a template that the registry does not hold.
    Velder::Ref<Character> prefab;
    Corner corner = Corner::Left;
    ActionType type = ActionType::Show;
    std::string pose;

    /// The characters made for the running dialogue, for each corner by template name.
    static inline std::optional<Velder::OrderedMap<Corner, CornerTable>> characters;
    /// The one that each corner shows.
    static inline std::optional<Velder::OrderedMap<Corner, Velder::Ref<Character>>> current;

private:
    std::string PrefabName() const;
};

/// A line in the speech bubble, from the speaker in a corner; the dialogue goes on when the player taps it.
class ActionSay final : public ActionInfo {
public:
    ActionSay() { SetName("ActionSay"); }

    void Serialize(pugi::xml_node& element) const override;
    void Deserialize(const pugi::xml_node& element) override;
    Velder::Routine Logic() override;
    void OnDialogueStart() override;
    void OnDialogueComplete() override;
    State GetState() const override;
    std::string GetDetails() const override;

    ActionCharacter::Corner corner = ActionCharacter::Corner::Left;
    bool localized = false;
    std::string key;
    std::string text;

    static inline Velder::Ref<SpeechBubble> bubble;
};

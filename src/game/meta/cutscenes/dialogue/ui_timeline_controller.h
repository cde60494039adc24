#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/meta/cutscenes/dialogue/dialogue_entry.h"

class MissionTypeModel;
class UIMissionTimelineController;
class UITypewriterEffect;

namespace Velder {
class Canvas;
class Label;
}

/// The layer through which a cutscene talks: portraits, the typed line, the skip button and the mission banner.
class UITimelineController final : public Velder::VelderBehaviour {
public:
    static constexpr float kCharacterNamePivotXPos = 200;

    static void Describe(Velder::TypeBuilder<UITimelineController>& type);

    /// The first entry that has a text speaks.
    void SetDialogue(const std::vector<Dialogue2DCharacter>& entries);
    /// Replaces the bubbles that this track raised before.
    void SetDialogueBubbles(const std::vector<Dialogue2DCharacter>& entries, float clipDuration,
                            const std::string& trackName);
    void SetActiveDialoguePanel(bool active);

    void SetMission(const Velder::Ref<MissionTypeModel>& mission);
    /// Shows nothing before this controller has started.
    void SetCoreMission(const Velder::Ref<MissionTypeModel>& mission, bool completed);
    void HideMission();
    void FinishCinematic();

    /// `closeCallback` runs once the popup has gone, and at once when there is none to show.
    void ShowDragonNamePopup(int dragonId, Velder::Callback<> closeCallback);

    /// The button shows only once the player has unlocked skipping.
    void SetSkipButton(Velder::Callback<> callback);
    void DisableSkipButton();
    void OnSkipCutsceneClicked() { _skipCutsceneButtonCallback(); }

private:
    void OnEnable() override;
    void Start() override;

    void ShowMission(const Velder::Ref<MissionTypeModel>& mission, bool completed);
    void Speak(const Dialogue2DCharacter& entry, DialogueCharacter& portrait);
    Velder::Ref<DialogueCharacter> CreateCharacter(const Velder::Ref<DialogueCharacter>& hudPrefab, Corner corner);
    void SetBubbleCorner(Corner corner);
    const Velder::Ref<Velder::Transform>& AnchorOf(Corner corner) const;
    static std::string GetCharacterName(const DialogueCharacter& dialogueCharacter);

    Velder::Ref<Velder::VelderEntity> _dialogueTextPanel;
    Velder::Ref<Velder::Transform> _dialogueSprites;
    Velder::Ref<Velder::Label> _dialogueText;
    Velder::Ref<UITypewriterEffect> _typewriterEffect;
    Velder::Ref<Velder::Transform> _characterNamePanel;
    Velder::Ref<Velder::Label> _characterNameLabel;
    Velder::Ref<Velder::VelderEntity> _skipButton;
    Velder::Ref<Velder::Canvas> _canvas;
    Velder::Ref<Velder::Transform> _characterLeftLeft;
    Velder::Ref<Velder::Transform> _characterLeftCenter;
    Velder::Ref<Velder::Transform> _characterRightRight;
    Velder::Ref<Velder::Transform> _characterRightCenter;
    Velder::Ref<UIMissionTimelineController> _missionTimelineController;

    std::vector<Velder::Ref<DialogueCharacter>> _currentCharacterList;
    Velder::Callback<> _skipCutsceneButtonCallback;
    bool _hasStarted = false;
};

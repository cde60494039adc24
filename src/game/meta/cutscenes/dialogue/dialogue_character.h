#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/meta/cutscenes/dialogue/dialogue_entry.h"

#include <optional>

namespace Velder {
class Image;
class Material;
}

/// One picture of a portrait. Its entity is named after the pose.
class DialogueCharacterPose final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DialogueCharacterPose>& type);

    Velder::Ref<Velder::Image> poseSprite;
};

/// The portrait that stands in a corner during a dialogue: in colour and in front while it speaks, grey and smaller
/// while it listens.
class DialogueCharacter final : public Velder::VelderBehaviour {
public:
    static constexpr float kSelectedScale = 1.1f;
    static constexpr float kUnselectedScale = 0.9f;
    static constexpr float kTransitionDuration = 0.5f;
    static constexpr float kPivotXPos = 200;
    static constexpr float kThinkingBubbleXPos = 2.5f;

    static void Describe(Velder::TypeBuilder<DialogueCharacter>& type);

    void SetPose(Corner corner, const std::string& pose, bool mirrorImage);
    void SetCharacterCorner(Corner corner);
    void SetupCharacterView(bool showGrey, bool isInactive);
    void SetThinkingBubble(const std::string& imageStr);

    /// These play the clips of their names.
    Velder::Routine Show();
    Velder::Routine Hide();

    /// The character on the map that it stands for.
    std::string characterName;
    /// The key of the name that is shown.
    std::string characterKeyName;
    Velder::Vector3 bubble3dOffset;

private:
    void Awake() override;
    void OnDisable() override;
    /// Every pose among the children, inactive ones included.
    void FindPoses();
    Velder::Routine PlayClip(std::string name);

    Velder::Ref<Velder::Transform> _pivot;
    Velder::Ref<Velder::VelderEntity> _thinkingBubbleObj;
    Velder::Ref<Velder::Image> _missionIcon;
    Velder::Ref<Velder::Material> _grayMaterial;
    Velder::Ref<Velder::Material> _normalMaterial;
    std::vector<Velder::Ref<DialogueCharacterPose>> _poses;
    std::optional<bool> _isListening;
};

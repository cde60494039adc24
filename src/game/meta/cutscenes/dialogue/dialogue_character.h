#pragma once

#include "engine/scene/velder_behaviour.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/meta/cutscenes/dialogue/dialogue_entry.h"

#include <optional>

namespace Velder {
class Image;
class Material;
}
class ContentAnimator;

/// One picture of a portrait. Its entity is named after the pose.
class DialogueCharacterPose final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DialogueCharacterPose>& type);

    Velder::Ref<Velder::Image> poseSprite;
};

/// The portrait that stands in a corner during a dialogue: in colour and in front while it speaks, grey and smaller
/// while it listens.
class DialogueCharacter final : public Velder::VelderBehaviour, public IAnimated {
public:
    static constexpr float kSelectedScale = 1.1f;
    static constexpr float kUnselectedScale = 0.9f;
    static constexpr float kTransitionDuration = 0.5f;
    static constexpr float kPivotXPos = 200;
    static constexpr float kThinkingBubbleXPos = 2.5f;

    static void Describe(Velder::TypeBuilder<DialogueCharacter>& type);

    std::vector<std::string> GetAnimationNames() const override;
    /// Shows the poses of that name and hides the others; the last of that name becomes the current one.
    void SetPose(Corner corner, const std::string& pose, bool mirrorImage);
    void SetCharacterCorner(Corner corner);
    void SetupCharacterView(bool showGrey, bool isInactive);
    void SetThinkingBubble(const std::string& imageStr);
    /// The bubble of what the character thinks of, shown only while a line asks for it.
    const Velder::Ref<Velder::VelderEntity>& ThinkingBubble() const { return _thinkingBubbleObj; }

    /// These play the clips of their names through the content animator beside it.
    Velder::Routine Show();
    Velder::Routine Hide();

    /// The character on the map that it stands for.
    std::string characterName;
    /// The key of the name that is shown.
    std::string characterKeyName;
    Velder::Vector3 bubble3dOffset;
    /// The pose last shown; none while no pose matched.
    Velder::Ref<DialogueCharacterPose> currentPose;

private:
    void Awake() override;
    void OnDisable() override;
    /// Every pose among the children, inactive ones included.
    void FindPoses();

    Velder::Ref<Velder::Transform> _pivot;
    Velder::Ref<Velder::VelderEntity> _thinkingBubbleObj;
    Velder::Ref<Velder::Image> _missionIcon;
    Velder::Ref<Velder::Material> _grayMaterial;
    Velder::Ref<Velder::Material> _normalMaterial;
    Velder::Ref<ContentAnimator> _animator;
    std::vector<Velder::Ref<DialogueCharacterPose>> _poses;
    std::optional<bool> _isListening;
};

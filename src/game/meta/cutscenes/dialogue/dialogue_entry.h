#pragma once

#include "engine/core/reflection/type.h"
#include "game/meta/cutscenes/registry/character_animation.h"

class DialogueCharacter;

/// Where a portrait stands.
enum class Corner { LeftLeft, RightRight, LeftCenter, RightCenter };

constexpr bool IsOnTheRight(Corner corner) {
    return corner == Corner::RightRight || corner == Corner::RightCenter;
}

/// A portrait has a pose object of each of these names.
enum class E2dLoopAnimation {
    Crying,
    Determined,
    Greeting,
    Happy,
    Idea,
    Laugh,
    Neutral,
    Surprised,
    Thinking,
    WellDone,
    Wretched
};

/// One character's share in an exchange.
struct Dialogue2DCharacter {
    static void Describe(Velder::TypeBuilder<Dialogue2DCharacter>& type);

    /// The portrait's template.
    Velder::Ref<DialogueCharacter> character;
    Corner corner = Corner::LeftLeft;
    /// The key of the line; empty for a listener.
    std::string text;
    /// The line shows in a bubble over the character, without a portrait and without waiting for a tap.
    bool only3dBubble = false;
    E2dLoopAnimation pose = E2dLoopAnimation::Neutral;
    ELoopAnimation pose3d = ELoopAnimation::Idle;
    /// A sprite for the speaker's thinking bubble.
    std::string iconID;
    bool mirrorImage = false;
};

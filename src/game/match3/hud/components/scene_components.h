#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class AnimationPlayer;
class Button;
class Graphic;
class Slider;
} // namespace Velder

class CPanel;

/// Plays the button sound whenever the button beside it is tapped.
class ButtonSound final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ButtonSound>& type);
    void OnClick();

private:
    void Start() override;
};

/// Puts the slider beside it at the value that the player's preferences keep under `key`.
class SliderValueFromMemory final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<SliderValueFromMemory>& type);

    std::string key;

private:
    void Awake() override;
    void OnEnable() override;

    Velder::Ref<Velder::Slider> _slider;
};

/// The back key taps the button beside it.
class AndroidBackButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AndroidBackButton>& type);

private:
    void Awake() override;
    void Update() override;

    Velder::Ref<Velder::Button> _button;
};

/// Plays the default clip of the animation beside it at a speed, from an offset, and in real time if asked.
class AnimationSpeed final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AnimationSpeed>& type);

    float speed = 1;
    /// A fraction of the clip's length.
    float offset = 0;
    /// Keeps playing while the game's clock stands still.
    bool realTimeScale = false;

private:
    void Start() override;
    void Update() override;

    Velder::Ref<Velder::AnimationPlayer> _anim;
    std::string _state;
};

/// Keeps a UI graphic redrawn while an animation or a panel around it moves it.
class UIAnimationIssue final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<UIAnimationIssue>& type);

    bool vertices = true;
    bool layout = false;
    bool material = false;

private:
    void Awake() override;
    void Update() override;

    Velder::Ref<Velder::AnimationPlayer> _anim;
    Velder::Ref<CPanel> _panel;
    Velder::Ref<Velder::Graphic> _graphic;
};

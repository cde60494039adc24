#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class AnimationPlayer;
class Button;
class Graphic;
class Slider;
} // namespace Velder

class CPanel;

namespace Tessaro::GUIControl {
class BackButtonListener;
class UIStackController;
} // namespace Tessaro::GUIControl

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

/// The back key taps the button beside it, when nothing stands in front: a view on the screen stack, or a lesson
/// that holds the back key, answers the key itself, and one press is never answered twice.
class AndroidBackButton final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<AndroidBackButton>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    Velder::Ref<Velder::Button> _button;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stack;
    Velder::Weak<Tessaro::GUIControl::BackButtonListener> _listener;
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

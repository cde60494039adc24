#pragma once

#include "engine/core/maths/geometry.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/mentor/character_actions.h"

namespace Velder {
class Button;
class Label;
class RectTransform;
} // namespace Velder

class Character;
class ContentAnimator;

/// The bubble in which the mentor's characters speak. It stands on the side of the speaker, its spike pointing at the
/// speaker's corner, and a tap on it tells the dialogue to go on.
class SpeechBubble final : public ILiveContent, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<SpeechBubble>& type);

    void Initialize() override;
    std::vector<std::string> GetAnimationNames() const override;

    /// Shows the line and waits for a tap again. The bubble stands at its side's own place for the screen, or at the
    /// nearest one where it leaves in sight the speaker and what is marked to keep clear on the board.
    void Say(const std::string& text, const Velder::Ref<Character>& character, ActionCharacter::Corner corner);
    void OnClick();
    Velder::Routine Show();
    Velder::Routine Hide();

    Velder::Ref<ContentAnimator> animator;
    Velder::Ref<Velder::RectTransform> spike;
    /// What holds the text and the spike. Like the spike it is authored for a speaker in the left corner and
    /// mirrored for one in the right, so that a speaker never talks from across the board.
    Velder::Ref<Velder::RectTransform> frame;
    Velder::Ref<Velder::Label> label;
    Velder::Ref<Velder::Button> clickHandler;
    bool clicked = false;

private:
    void LateUpdate() override;
    /// Stands the frame as authored where the screen is wide enough for it beside the board, else low in the
    /// speaker's corner beside the speaker, below a board that fills an upright screen's width.
    void Place();
    /// Moves the frame from where `Place` stood it to the nearest place where it covers nothing kept clear.
    void KeepClear();
    /// Points the spike at the speaker from the frame's bottom, or from its side when he stands beside it.
    void AimSpike();
    /// What is marked to keep clear, and the speaker.
    std::vector<Velder::Rect> AreasToKeepClear() const;

    Velder::Vector3 _spikeScale{1, 1, 1};
    /// Its anchored position, which stays clear of the layout.
    Velder::Vector2 _spikePosition;
    Velder::Vector2 _framePosition;
    Velder::Weak<Character> _speaker;
    bool _right = false;
    /// The width of the screen, in the canvas's units, that the frame was placed for by the last line; 0 before one.
    float _placedWidth = 0;
    /// What the frame was last kept clear of.
    std::vector<Velder::Rect> _keptClearOf;
};

#include "game/match3/dialogue/speech_bubble.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "game/match3/effects/players/content_animator.h"

using namespace Velder;

VELDER_REGISTER(SpeechBubble);

void SpeechBubble::Describe(TypeBuilder<SpeechBubble>& type) {
    type.Field("spike", &SpeechBubble::spike);
    type.Field("frame", &SpeechBubble::frame);
    type.Field("label", &SpeechBubble::label);
    type.Field("clickHandler", &SpeechBubble::clickHandler);
}

void SpeechBubble::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    if (spike) {
        _spikeScale = spike->LocalScale();
        _spikePosition = spike->AnchoredPosition();
    }
    if (frame) {
        _framePosition = frame->AnchoredPosition();
    }
    if (clickHandler) {
        clickHandler->Entity()->SetActive(false);
        clickHandler->onClick.Add(this, &SpeechBubble::OnClick);
    }
}

std::vector<std::string> SpeechBubble::GetAnimationNames() const {
    return {"Show", "Hide"};
}

void SpeechBubble::Say(const std::string& text, const Ref<Character>&, ActionCharacter::Corner corner) {
    if (label) {
        label->SetText(text);
    }
    const bool right = corner == ActionCharacter::Corner::Right;
    if (spike) {
        spike->SetLocalScale(right ? Vector3{-_spikeScale.x, _spikeScale.y, 1} : _spikeScale);
        spike->SetAnchoredPosition(right ? Vector2{-_spikePosition.x, _spikePosition.y} : _spikePosition);
    }
    if (frame) {
        frame->SetAnchoredPosition(right ? Vector2{-_framePosition.x, _framePosition.y} : _framePosition);
    }
    clicked = false;
    if (clickHandler) {
        clickHandler->Entity()->SetActive(true);
    }
}

void SpeechBubble::OnClick() {
    clicked = true;
    if (clickHandler) {
        clickHandler->Entity()->SetActive(false);
    }
}

Routine SpeechBubble::Show() {
    Entity()->SetActive(true);
    if (animator) {
        co_yield animator->PlayAndWait("Show");
    }
}

Routine SpeechBubble::Hide() {
    if (animator) {
        co_yield animator->PlayAndWait("Hide");
    }
    Entity()->SetActive(false);
}

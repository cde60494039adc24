#include "game/meta/cutscenes/dialogue/ui_timeline_bubble.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/ui/graphics/label.h"

using namespace Velder;

void UITimelineBubble::Describe(TypeBuilder<UITimelineBubble>& type) {
    type.Field("normalBubble", &UITimelineBubble::_normalBubble);
    type.Field("normalDialogueText", &UITimelineBubble::_normalDialogueText);
    type.Field("noTextBubble", &UITimelineBubble::_noTextBubble);
}
VELDER_REGISTER(UITimelineBubble);

void UITimelineBubble::Setup(const Ref<Transform>& followTarget, float duration, Vector3 customOffset,
                             const std::string& text, const std::string& track) {
    target = followTarget;
    offset = customOffset;
    Track = track;
    _normalBubble->SetActive(!text.empty());
    _noTextBubble->SetActive(text.empty());
    _normalDialogueText->SetText(text);
    _elapsed = 0;
    _duration = duration;
}

void UITimelineBubble::UpdateTimer() {
    _elapsed += Time::DeltaTime();
}

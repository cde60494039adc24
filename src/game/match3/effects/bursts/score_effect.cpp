/*
 * Puts a number on the board: it chooses a template, emits an instance, places, scales and tints
 * it, writes the text and starts it. The template found for calls without a reference is kept in a
 * file-wide variable and shared by later calls.
 */
#include "game/match3/effects/bursts/score_effect.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/text/world_label.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/kit/content/content.h"

#include <string>

void ScoreEffect::Describe(Velder::TypeBuilder<ScoreEffect>& type) {
    type.Field("label", &ScoreEffect::label);
}
VELDER_REGISTER(ScoreEffect);

namespace {

Velder::Ref<ScoreEffect> mainReference;

} // namespace

void ScoreEffect::Emit(Velder::Vector3 position, int score, ItemColor color, float scale,
                       const Velder::Ref<ScoreEffect>& reference) {
    Velder::Ref<ScoreEffect> prefab = reference;
    if (!prefab) {
        // An empty result is not remembered as a failure, so the next call searches again.
        if (!mainReference) {
            mainReference = Content::GetPrefab<ScoreEffect>();
        }
        prefab = mainReference;
    }
    if (!prefab) {
        return;
    }
    const Velder::Ref<ScoreEffect> effect = Content::Emit<ScoreEffect>(prefab);
    effect->GetTransform()->SetPosition(position);
    if (FieldAssistant::main && FieldAssistant::main->sceneFolder) {
        effect->GetTransform()->SetParent(FieldAssistant::main->sceneFolder, true);
    }
    // Set after the effect joins the folder, so the local scale ends up at exactly this value.
    effect->GetTransform()->SetLocalScale({scale, scale, scale});
    if (ItemColorUtils::IsPhysicalColor(color)) {
        effect->Repaint(color);
    }
    effect->SetScore(std::to_string(score));
    // Starting here sets isStarted, so the later call from Start returns at once.
    effect->Play(true);
}

void ScoreEffect::SetScore(const std::string& score) {
    if (label) {
        label->SetText(score);
    }
}

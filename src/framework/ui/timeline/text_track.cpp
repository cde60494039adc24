/*
 * Drives a `TQText` label from a timeline: colour and font size are blended over the clips by
 * weight, while the text is switched whole as the playhead passes a clip's start. The mixer copies
 * the label's own look on the first processed frame, and that copy fills whatever weight the clips
 * leave over. Stopping the graph writes the copy back, which also overwrites changes made to those
 * properties from elsewhere in the meantime.
 */
#include "framework/ui/timeline/text_track.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/ui/control/text/tq_text.h"

namespace Tessaro::TimelinePlayables {

using namespace Velder;
using GUIControl::TQText;

void TextPlayableData::Describe(TypeBuilder<TextPlayableData>& type) {
    type.Field("ChangeColor", &TextPlayableData::ChangeColor);
    type.Field("ChangeFontSize", &TextPlayableData::ChangeFontSize);
    type.Field("ChangeText", &TextPlayableData::ChangeText);
    type.Field("Color", &TextPlayableData::Color);
    type.Field("FontSize", &TextPlayableData::FontSize);
    type.Field("Text", &TextPlayableData::Text);
    type.Field("UseLocalizedData", &TextPlayableData::UseLocalizedData);
    type.Field("Effect", &TextPlayableData::Effect);
    type.Field("Params", &TextPlayableData::Params);
}
VELDER_REGISTER(TextPlayableData);
VELDER_REGISTER(TextPlayableAsset);
VELDER_REGISTER(TextPlayableTrack);

void TextPlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>& binding) {
    const Ref<TQText> label = binding.As<TQText>();
    if (!label) {
        return;
    }
    _trackBinding = label;
    // Taken once per run, before anything below writes to the label; a later copy would hold
    // blended values, and the label could not return to its own look. `OnGraphStop` clears the
    // flag so that the next run takes a fresh one.
    if (!_firstFrameHappened) {
        _defaultColor = label->GetColor();
        _defaultFontSize = label->FontSize();
        _defaultText = label->Text();
        _defaultKey = label->Key;
        _defaultParams = label->Parameters;
        _defaultEffect = label->Effect;
        _firstFrameHappened = true;
    }
    if (playable.InputCount() == 0) {
        return;
    }
    const double time = playable.Root().Time();
    Velder::Color colors{0, 0, 0, 0};
    float sizes = 0;
    float weights = 0;
    bool changesColor = false;
    bool changesSize = false;
    for (int i = 0; i < playable.InputCount(); ++i) {
        const float weight = playable.InputWeight(i);
        TextPlayableData& data = *playable.InputBehaviour<TextPlayableData>(i);
        if (data.ChangeColor) {
            colors = {colors.r + data.Color.r * weight, colors.g + data.Color.g * weight,
                      colors.b + data.Color.b * weight, colors.a + data.Color.a * weight};
            changesColor = true;
        }
        if (data.ChangeFontSize) {
            sizes += weight * static_cast<float>(data.FontSize);
            changesSize = true;
        }
        if (data.ChangeText) {
            // Text cannot be blended, so it changes only on the frame where the playhead crosses
            // the start. `IsTextChanged` remembers which side the playhead was on, which keeps the
            // label from being set again on each frame.
            const bool reached = time - data.CustomClipStart() >= 0;
            if (reached && !data.IsTextChanged) {
                data.IsTextChanged = true;
                SetPlayableTextInfo(data);
            } else if (!reached && data.IsTextChanged) {
                data.IsTextChanged = false;
                // Going back past the start shows the text of the input one index lower. The first
                // input has none below it and falls back to the label's own text.
                if (i > 0) {
                    SetPlayableTextInfo(*playable.InputBehaviour<TextPlayableData>(i - 1));
                } else {
                    SetDefaultTextInfo();
                }
            }
        }
        weights += weight;
    }
    // Without a clip that changes the colour the label is not written to, so a colour set
    // elsewhere stays. The size below works the same way.
    if (changesColor) {
        // One red clip at weight 0.25 over a white default leaves a rest of 0.75, which gives (1,
        // 0.75, 0.75).
        const float rest = 1 - weights;
        label->SetColor({colors.r + _defaultColor.r * rest, colors.g + _defaultColor.g * rest,
                         colors.b + _defaultColor.b * rest, colors.a + _defaultColor.a * rest});
    }
    if (changesSize) {
        // A clip of size 21 at weight 0.25 over a default of 14 gives 5.25 + 10.5 = 15.75, set as
        // 16.
        label->SetFontSize(static_cast<float>(Maths::RoundToInt(sizes + (1 - weights) * _defaultFontSize)));
    }
}

void TextPlayableMixer::OnGraphStop(Playable&) {
    // The binding is weak: a label that died during the run reads as null here and is not
    // restored.
    if (const Ref<TQText> label = _trackBinding) {
        label->SetColor(_defaultColor);
        label->SetFontSize(_defaultFontSize);
        SetDefaultTextInfo();
    }
    _firstFrameHappened = false;
}

void TextPlayableMixer::SetPlayableTextInfo(const TextPlayableData& data) {
    // `Text` is passed both as the text and as the key. An empty one takes the plain path even for
    // localized data, since there is no key to look up.
    SetTextInfo(data.Text, data.UseLocalizedData && !data.Text.empty(), data.Text, data.Params, data.Effect);
}

void TextPlayableMixer::SetDefaultTextInfo() {
    // A label that came with a key is restored through that key, not through the string it
    // happened to show when it was copied.
    SetTextInfo(_defaultText, !_defaultKey.empty(), _defaultKey, _defaultParams, _defaultEffect);
}

void TextPlayableMixer::SetTextInfo(const std::string& text, bool useLocalized, const std::string& key,
                                    const std::vector<std::string>& parameters, GUIControl::TextEffect effect) {
    const Ref<TQText> label = _trackBinding;
    if (!label) {
        return;
    }
    if (useLocalized) {
        label->SetKey(key, parameters, effect);
    } else {
        // Plain text: a key left behind would bring its own text back when a language loads.
        label->Key.clear();
        label->SetText(text);
    }
}

} // namespace Tessaro::TimelinePlayables

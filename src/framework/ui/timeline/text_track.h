#pragma once

#include "engine/core/maths/color.h"
#include "framework/ui/control/text/localized_text.h"
#include "framework/ui/timeline/base_transform_playable.h"

namespace Tessaro::GUIControl {
class TQText;
}

namespace Tessaro::TimelinePlayables {

/// Changes a label's colour and font size by weight, and switches its text, plain or by key, as the playhead
/// crosses the clip's start.
class TextPlayableData final : public BaseTransformPlayableData {
public:
    static void Describe(Velder::TypeBuilder<TextPlayableData>& type);

    bool ChangeColor = false;
    bool ChangeFontSize = false;
    bool ChangeText = false;
    Velder::Color Color = Velder::Color::White;
    int FontSize = 14;
    /// A localization key when `UseLocalizedData` is set.
    std::string Text;
    bool UseLocalizedData = false;
    GUIControl::TextEffect Effect = GUIControl::TextEffect::None;
    std::vector<std::string> Params;
    /// Whether this clip's text shows.
    bool IsTextChanged = false;
};

class TextPlayableAsset final : public BasePlayableAsset<TextPlayableData, Velder::ClipCaps::Blending> {};

class TextPlayableMixer final : public BasePlayableMixer {
public:
    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    void OnGraphStop(Velder::Playable& playable) override;

private:
    void SetPlayableTextInfo(const TextPlayableData& data);
    void SetDefaultTextInfo();
    void SetTextInfo(const std::string& text, bool useLocalized, const std::string& key,
                     const std::vector<std::string>& parameters, GUIControl::TextEffect effect);

    Velder::Weak<GUIControl::TQText> _trackBinding;
    Velder::Color _defaultColor;
    float _defaultFontSize = 0;
    std::string _defaultText;
    std::string _defaultKey;
    std::vector<std::string> _defaultParams;
    GUIControl::TextEffect _defaultEffect = GUIControl::TextEffect::None;
};

class TextPlayableTrack final : public BasePlayableTrack<TextPlayableAsset, TextPlayableMixer, GUIControl::TQText> {};

} // namespace Tessaro::TimelinePlayables

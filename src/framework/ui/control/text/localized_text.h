#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <string>
#include <vector>

namespace Tessaro::Locale {
class ILocalizationManager;
class Localization;
} // namespace Tessaro::Locale

namespace Tessaro::GUIControl {

enum class TextEffect { None, ToLower, ToUpper };

/// What the localized labels share: a key whose text they show, and show again whenever a translation has loaded.
class LocalizedText {
public:
    using TextEffect = GUIControl::TextEffect;

    virtual ~LocalizedText() = default;

    /// Drops the earlier parameters.
    void SetKey(std::string key, TextEffect effect = TextEffect::None);
    void SetKey(std::string key, std::vector<std::string> parameters, TextEffect effect = TextEffect::None);
    void UpdateParameters(std::vector<std::string> parameters);
    /// Empties the label and forgets the key.
    void Clear();
    /// Shows the key's text; call it after changing the fields.
    void Refresh();

    std::string Key;
    std::vector<std::string> Parameters;
    TextEffect Effect = TextEffect::None;

protected:
    /// Throws when no localization manager is bound.
    void ConnectToLocalization();
    void DisconnectFromLocalization();
    /// Whether the label found a manager's table of keys.
    bool HasKeyTable() const { return static_cast<bool>(_localization); }

    virtual std::string ShownText() = 0;
    virtual void ShowText(std::string text) = 0;

    /// What was last given in place of a key.
    std::string _rawText;

private:
    void OnLoaded(const Velder::OrderedMap<std::string, Velder::Ref<Locale::Localization>>& tables);
    std::string LocalizedContent();
    std::string WithEffect(const std::string& text) const;

    Velder::Weak<Locale::ILocalizationManager> _localizationManager;
    Velder::Ref<Locale::Localization> _localization;
};

} // namespace Tessaro::GUIControl

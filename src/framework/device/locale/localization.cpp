#include "framework/device/locale/localization.h"

#include "framework/core/base/debug_utils.h"
#include "framework/core/base/error.h"

using namespace Velder;

namespace Tessaro::Locale {

std::string Localization::Get(const std::string& key, const std::optional<std::string>& defaultString) const {
    if (const std::string* text = _strings.Find(key)) {
        return *text;
    }
    if (!_showKeysOnDevMode && Fallback && Fallback->ContainsKey(key)) {
        return Fallback->Get(key);
    }
    return GetDefault(defaultString, key);
}

std::string Localization::Get(const Base::Error& err, const std::optional<std::string>& defaultString) const {
    if (!err.ClientLocalize.empty() && ContainsKey(err.ClientLocalize)) {
        return Get(err.ClientLocalize);
    }
    if (!_showKeysOnDevMode && !err.ClientMsg.empty()) {
        return err.ClientMsg;
    }
    return GetDefault(defaultString, err.ClientLocalize);
}

std::string Localization::GetDefault(const std::optional<std::string>& defaultString, const std::string& key) const {
    if (_showKeysOnDevMode && !key.empty()) {
        return Format(DefaultFormat, Language, key);
    }
    return defaultString.value_or(key);
}

bool Localization::ContainsKey(const std::string& key) const {
    return _strings.Contains(key);
}

void Localization::Set(const std::string& key, std::string text) {
    _strings.Set(key, std::move(text));
}

void Localization::Add(const Localization& other) {
    for (const auto& [key, text] : other._strings) {
        Set(key, text);
    }
}

void Localization::Clear() {
    _strings.Clear();
}

void Localization::SetShowKeysOnDevMode(bool show) {
    _showKeysOnDevMode = show && Base::DebugUtils::IsDebugBuild();
}

std::string Localization::ToString() const {
    return Format("Tessaro.Locale.Localization ({0} elements)", _strings.size());
}

} // namespace Tessaro::Locale

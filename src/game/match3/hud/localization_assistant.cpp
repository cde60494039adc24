/*
 * Keeps the phrase table of one language and lets the player step through the languages on offer.
 * Awake settles on a language from the preferences, the device or the default, and LearnLanguage
 * then records it and replaces the table through Load. Lookups by key go to that table and fall
 * back to the key itself. LanguageSelector works on the shared LocalizationAssistant::main, which
 * must exist before its buttons are tapped.
 */
#include "game/match3/hud/localization_assistant.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/widgets/button.h"
#include "game/match3/hud/item_counter.h"
#include "host/machine/user_locale.h"

#include <algorithm>
#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(LocalizationAssistant);
VELDER_REGISTER(LanguageSelector);

void LocalizationAssistant::Describe(TypeBuilder<LocalizationAssistant>& type) {
    type.Field("languages", &LocalizationAssistant::languages);
    type.Field("default_language", &LocalizationAssistant::default_language);
    type.Field("use_system_language_by_default", &LocalizationAssistant::use_system_language_by_default);
}

namespace {

// A device language with no matching enum name becomes Unknown, which Awake replaces unless the
// list offers it.
SystemLanguage DeviceLanguage() {
    return ParseEnum<SystemLanguage>(Host::UserLocale::SystemLanguage()).value_or(SystemLanguage::Unknown);
}

} // namespace

void LocalizationAssistant::Awake() {
    // A stored name that is no language counts as none stored.
    const std::optional<SystemLanguage> stored = Preferences::HasKey(kLanguageKey)
                                                     ? ParseEnum<SystemLanguage>(Preferences::GetString(kLanguageKey))
                                                     : std::nullopt;
    if (stored) {
        current_language = *stored;
    } else {
        current_language = use_system_language_by_default ? DeviceLanguage() : default_language;
        Preferences::SetString(kLanguageKey, EnumName(current_language));
    }
    // A language not on offer gives way to English, or to the first entry if English is missing
    // too. Stored French with only German and Spanish on offer becomes German, and LearnLanguage
    // below saves that over the stored name.
    if (std::ranges::find(languages, current_language) == languages.end()) {
        const bool english = std::ranges::find(languages, SystemLanguage::English) != languages.end();
        current_language = english || languages.empty() ? SystemLanguage::English : languages.front();
    }
    LearnLanguage(current_language);
}

void LocalizationAssistant::LearnLanguage(SystemLanguage language) {
    current_language = language;
    Preferences::SetString(kLanguageKey, EnumName(language));
    // Phrases added by Set or by a failed lookup go with the old table.
    phrases = Load(language);
}

OrderedMap<std::string, std::string> LocalizationAssistant::Load(SystemLanguage language) {
    OrderedMap<std::string, std::string> table;
    const Ref<TextAsset> resource = Resources::Load<TextAsset>(kPhrasesFolder + EnumName(language));
    // A missing, empty or unparsable file gives an empty table, and lookups then return the keys
    // themselves.
    if (!resource || resource->text.empty()) {
        return table;
    }
    pugi::xml_document document;
    if (!document.load_string(resource->text.c_str())) {
        return table;
    }
    for (const pugi::xml_node phrase : document.document_element().children("phrase")) {
        // The key and the text go by position, whatever the attributes are called.
        const pugi::xml_attribute key = phrase.first_attribute();
        const pugi::xml_attribute text = key.next_attribute();
        // pugixml returns an empty attribute past the last one, so a phrase with fewer than two is
        // skipped.
        if (key && text) {
            table.Set(key.value(), text.value());
        }
    }
    return table;
}

// A missing key is stored as its own phrase. The reference points into the table, so copy the text
// to keep it past a call to LearnLanguage.
const std::string& LocalizationAssistant::operator[](const std::string& key) {
    if (const std::string* found = phrases.Find(key)) {
        return *found;
    }
    return phrases.Set(key, key);
}

void LocalizationAssistant::Set(const std::string& key, std::string phrase) {
    phrases.Set(key, std::move(phrase));
}

void LanguageSelector::Describe(TypeBuilder<LanguageSelector>& type) {
    type.Field("next", &LanguageSelector::next);
    type.Field("previous", &LanguageSelector::previous);
    type.Method("Select", &LanguageSelector::Select);
}

void LanguageSelector::Awake() {
    if (next) {
        next->onClick.Add(this, [this] { Select(1); });
    }
    if (previous) {
        previous->onClick.Add(this, [this] { Select(-1); });
    }
}

void LanguageSelector::Select(int direction) {
    const Ref<LocalizationAssistant> assistant = LocalizationAssistant::main;
    const std::vector<SystemLanguage>& languages = assistant->languages;
    if (languages.empty()) {
        return;
    }
    const auto found = std::ranges::find(languages, assistant->current_language);
    // With the current language off the list, -1 makes a forward step land on 0, while a backward
    // one gives -2 and wraps to the last. Of three languages, forward from 2 gives 3, which wraps
    // to 0.
    int index = found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
    index += direction >= 1 ? 1 : -1;
    const int count = static_cast<int>(languages.size());
    if (index >= count) {
        index = 0;
    } else if (index < 0) {
        index = count - 1;
    }
    assistant->LearnLanguage(languages[index]);
    ItemCounter::RefreshAll();
}

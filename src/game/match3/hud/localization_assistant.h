#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
class Button;
}

/// The languages a device can report, by their English names.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

/// The board scene's own table of phrases, in a language chosen once and remembered.
class LocalizationAssistant final : public VelderBehaviourAssistant<LocalizationAssistant> {
public:
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kPhrasesFolder = "Languages/";

    static void Describe(Velder::TypeBuilder<LocalizationAssistant>& type);

    /// The phrases of a language; none when it has no file.
    static Velder::OrderedMap<std::string, std::string> Load(SystemLanguage language);

    void LearnLanguage(SystemLanguage language);
    /// An unknown key shows itself, and is remembered so.
    const std::string& operator[](const std::string& key);
    void Set(const std::string& key, std::string phrase);

    std::vector<SystemLanguage> languages;
    SystemLanguage current_language = SystemLanguage::English;
    SystemLanguage default_language = SystemLanguage::English;
    bool use_system_language_by_default = true;
    Velder::OrderedMap<std::string, std::string> phrases;

private:
    void Awake() override;
};

/// Two buttons that step through the supported languages.
class LanguageSelector final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<LanguageSelector>& type);

    /// Forward for 1 and above, back otherwise, round at both ends.
    void Select(int direction);

    Velder::Ref<Velder::Button> next;
    Velder::Ref<Velder::Button> previous;

private:
    void Awake() override;
};

#pragma once

#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/location_data.h"

#include <cstdint>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Attributes {
class IAttrStorage;
}
namespace Tessaro::Hardware {
class IAppInfo;
}
namespace Tessaro::Network {
class HttpResponse;
class IHttpClient;
class IHttpConnection;
}

namespace Tessaro::Locale {

class TranslationCache;

/// Fills the shared table from the newest translation file at hand, a downloaded or a shipped one, with English behind
/// it. Once the game has loaded it asks the translation server for a newer file.
class LocalizationManager final : public Velder::Object, public ILocalizationManager {
public:
    enum class CsvMode { WriteCsv, WriteCsvWithAllSupportedLanguages, NoCsv };
    using CsvCallback = Velder::Delegate<void(const std::vector<std::uint8_t>&)>;
    using Finish = Velder::Delegate<void()>;

    /// The keys of the unit words of durations.
    struct TimeTextIdentifiers {
        static void Describe(Velder::TypeBuilder<TimeTextIdentifiers>& type);

        std::string DayIdentifier;
        std::string DaysIdentifier;
        std::string HourIdentifier;
        std::string MinIdentifier;
        std::string SecIdentifier;
    };

    static constexpr const char* kLanguageSettingsKey = "CurrentLanguage";
    static constexpr const char* DefaultBundleDir = "localization";
    static constexpr float DefaultTimeout = 20;

    /// The callback gets a sheet of the loaded texts after each load.
    explicit LocalizationManager(Velder::Ref<Attributes::IAttrStorage> storage, CsvMode csvMode = CsvMode::NoCsv,
                                 CsvCallback csvCallback = {});

    Velder::Weak<Network::IHttpClient> HttpClient;
    Velder::Ref<Hardware::IAppInfo> AppInfo;
    Velder::Ref<Base::IBackendEnvironment> BackendEnvironments;
    LocationData Location;
    TimeTextIdentifiers TimeTids;
    /// Of a download, in seconds.
    float Timeout = DefaultTimeout;
    /// The folder of the shipped files among the streaming assets.
    std::string BundleDir = DefaultBundleDir;

    void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents);

    bool UseAlwaysDeviceLanguage() const override { return _useAlwaysDeviceLanguage; }
    void SetUseAlwaysDeviceLanguage(bool use) override { _useAlwaysDeviceLanguage = use; }
    const std::vector<std::string>& SupportedLanguages() const override { return _supportedLanguages; }
    /// Also makes the language choice, and loads the table.
    void SetSupportedLanguages(std::vector<std::string> languages) override;
    const std::string& CurrentLanguage() const override { return _currentLanguage; }
    void SetCurrentLanguage(const std::string& language) override;
    const CultureInfo& CurrentCultureInfo() const { return _currentCultureInfo; }
    const std::string& SelectedLanguage() const override { return _selectedLanguage; }
    const CultureInfo& SelectedCultureInfo() const override { return _selectedCultureInfo; }
    std::string FallbackLanguage() const;
    void SetFallbackLanguage(std::string language) { _fallbackLanguage = std::move(language); }
    Velder::Ref<Locale::Localization> Localization() const override { return _localization; }

    /// Raises `Loaded` or `LoadFailed`, and returns which.
    bool LoadCurrentLanguage();
    /// Downloads first, once the game has loaded.
    void UpdateCurrentLanguage();
    void DownloadCurrentLanguage();
    /// Brings the cached file up to date. `finish` runs whatever the outcome.
    void DownloadLocalization(const std::string& language, Finish finish);
    /// Downloads and loads every supported language in turn.
    void DownloadSupportedLanguages(Finish finish);

    void Dispose() override;

private:
    void Init();
    void OnGameWasLoaded();

    std::string GetSupportedLanguage(std::string language);
    void UpdateDefaultLanguage();
    bool RemembersLanguage() const { return _storage && !_useAlwaysDeviceLanguage; }
    void SaveSelectedLanguage(const std::string& language);

    Base::Environment SelectedEnvironment() const;
    TranslationCache CacheOf(const std::string& language) const;
    bool LoadLocalizationData(Locale::Localization& table, const std::string& language);
    void LoadOtherLanguage(const std::string& language);
    void SetTimeLabels(const Locale::Localization& table) const;
    void OnLanguagesLoaded();
    void OnLanguagesLoadFailed() { LoadFailed.Raise(); }

    void OnLocalizationDownload(const Network::HttpResponse& response, const std::string& language,
                                const std::string& oldEtag);
    void OnDownloadLocalization();
    void DownloadSupportedLanguagesFrom(std::size_t index, Finish finish);

    Velder::Ref<Attributes::IAttrStorage> _storage;
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
    Velder::Ref<Network::IHttpConnection> _httpConn;
    CsvMode _csvMode;
    CsvCallback _csvCallback;

    std::vector<std::string> _supportedLanguages;
    /// The identifiers of their translation files, each once.
    std::vector<std::string> _supportedFixedLanguages;
    std::string _currentLanguage;
    std::string _selectedLanguage;
    std::string _fallbackLanguage;
    CultureInfo _currentCultureInfo;
    CultureInfo _selectedCultureInfo;
    bool _useAlwaysDeviceLanguage = false;

    const Velder::Ref<Locale::Localization> _localization = Velder::Make<Locale::Localization>();
    Locales _locales;
    std::string _cachePath;
    std::string _streamingPath;
    /// Downloads are allowed.
    bool _running = false;
};

} // namespace Tessaro::Locale

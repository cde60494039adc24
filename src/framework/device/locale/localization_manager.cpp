/*
 * Chooses the language of the game, fills the shared table from a JSON file on disk, and refreshes
 * the cached files over HTTP. `SetSupportedLanguages` picks a language and loads it at once from
 * what is on disk. The game-loaded event sets `_running`; from then on a change of language
 * downloads first and loads when the download finishes, whether or not it brought anything.
 * Downloads never touch a table: they write to the cache, and `LoadLocalizationData` reads from
 * there. `Init` has to run before a load, since it sets the folders of both kinds of file.
 */
#include "framework/device/locale/localization_manager.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "framework/backend/http/http_request.h"
#include "framework/backend/http/http_response.h"
#include "framework/backend/http/i_http_client.h"
#include "framework/core/base/log.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_app_info.h"
#include "framework/device/locale/languages.h"
#include "framework/device/locale/localization_csv.h"
#include "framework/device/locale/translation_cache.h"

#include <algorithm>
#include <cctype>
#include <optional>

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::IO;
using namespace Tessaro::Network;

namespace Tessaro::Locale {
namespace {

constexpr const char* CacheFolder = "localization";
constexpr const char* EtagHeader = "Etag";
constexpr const char* IfNoneMatchHeader = "If-None-Match";

/// None when the bytes are not JSON or hold no value, as a file that a lost write left empty does.
Ref<Attr> ParseTranslationFile(const std::vector<std::uint8_t>& bytes) {
    try {
        Ref<Attr> file = JsonAttrParser().Parse(bytes);
        return Attr::IsNullOrEmpty(file) ? nullptr : file;
    } catch (const Exception&) {
        return nullptr;
    }
}

// Also true for a file of zero bytes, as `all_of` holds for an empty range.
bool IsBlank(const std::vector<std::uint8_t>& bytes) {
    return std::ranges::all_of(bytes, [](std::uint8_t byte) { return std::isspace(byte) != 0; });
}

// The file is a list of groups, each a dictionary of key and text; the groups are flattened into
// one table. A text that still holds a backslash followed by "n" or "t" after parsing gets a real
// line break or tab.
void AddTexts(Localization& table, const Attr& file) {
    for (const auto& group : file.AsList()) {
        for (const auto& [key, value] : group->AsDic()) {
            table.Set(key, Strings::Replace(Strings::Replace(value->AsValue()->ToString(), "\\n", "\n"), "\\t", "\t"));
        }
    }
}

} // namespace

void LocalizationManager::TimeTextIdentifiers::Describe(TypeBuilder<TimeTextIdentifiers>& type) {
    type.Field("DayIdentifier", &TimeTextIdentifiers::DayIdentifier);
    type.Field("DaysIdentifier", &TimeTextIdentifiers::DaysIdentifier);
    type.Field("HourIdentifier", &TimeTextIdentifiers::HourIdentifier);
    type.Field("MinIdentifier", &TimeTextIdentifiers::MinIdentifier);
    type.Field("SecIdentifier", &TimeTextIdentifiers::SecIdentifier);
}

LocalizationManager::LocalizationManager(Ref<IAttrStorage> storage, CsvMode csvMode, CsvCallback csvCallback)
    : _storage(std::move(storage)), _csvMode(csvMode), _csvCallback(std::move(csvCallback)) {
    PathsManager::CallOnLoaded({this, &LocalizationManager::Init});
}

void LocalizationManager::Init() {
    _cachePath = FileUtils::Combine(PathsManager::TemporaryDataPath(), CacheFolder);
    FileUtils::CreateDirectory(_cachePath);
    _streamingPath = PathsManager::StreamingAssetsPath();
}

void LocalizationManager::SetAppEvents(const Ref<AppEvents::IAppEvents>& appEvents) {
    // Built from the same object and method each time, so that it can also name the earlier
    // registration when that is removed. Passing null only unregisters, which is how `Dispose`
    // uses it.
    const AppEvents::IAppEvents::Callback step(this, &LocalizationManager::OnGameWasLoaded);
    if (_appEvents) {
        _appEvents->UnregisterGameWasLoaded(step);
    }
    _appEvents = appEvents;
    if (_appEvents) {
        _appEvents->RegisterGameWasLoaded(0, step);
    }
}

void LocalizationManager::OnGameWasLoaded() {
    // The exchange lets only the first event through; a repeated one finds `_running` set and
    // starts no second download.
    if (!std::exchange(_running, true)) {
        UpdateCurrentLanguage();
    }
}

void LocalizationManager::Dispose() {
    // The member is emptied before the release, so code that runs during `Release` no longer finds
    // the connection here.
    if (const Ref<IHttpConnection> connection = std::exchange(_httpConn, nullptr)) {
        connection->Release();
    }
    // This also ends a chain of `DownloadSupportedLanguagesFrom`, which checks the flag before
    // each language.
    _running = false;
    SetAppEvents(nullptr);
}

void LocalizationManager::SetSupportedLanguages(std::vector<std::string> languages) {
    _supportedLanguages = std::move(languages);
    _supportedFixedLanguages.clear();
    for (const std::string& language : _supportedLanguages) {
        const std::string fixed = Languages::FixLanguage(language);
        // Two languages may share one identifier. It is kept once, so that its file is downloaded
        // and loaded once, while `_supportedLanguages` keeps the list as given.
        if (std::ranges::count(_supportedFixedLanguages, fixed) == 0) {
            _supportedFixedLanguages.push_back(fixed);
        }
    }
    UpdateDefaultLanguage();
}

// The comparison uses the supported language, not the requested one. A request that maps to the
// current language saves and loads nothing, yet `GetSupportedLanguage` has by then updated the
// selected language and both cultures.
void LocalizationManager::SetCurrentLanguage(const std::string& language) {
    const std::string supported = GetSupportedLanguage(language);
    if (supported != _currentLanguage) {
        _currentLanguage = supported;
        SaveSelectedLanguage(supported);
        UpdateCurrentLanguage();
    }
}

std::string LocalizationManager::FallbackLanguage() const {
    return _fallbackLanguage.empty() ? Localization::EnglishIdentifier : _fallbackLanguage;
}

// Maps a request to a language that has a file, and records both sides: the selected members keep
// the request, the current culture follows the result. An empty request stands for the device's
// language. Without `AppInfo` that is unknown, and the result is empty with no member changed.
std::string LocalizationManager::GetSupportedLanguage(std::string language) {
    if (language.empty()) {
        if (!AppInfo) {
            return {};
        }
        // Language "pt" with country "BR" gives "pt-BR"; with an empty country it stays "pt".
        language = AppInfo->Language() + (AppInfo->Country().empty() ? "" : "-" + AppInfo->Country());
    }
    _selectedLanguage = language;
    _selectedCultureInfo = Languages::GetCultureInfo(language);

    std::string supported =
        Languages::FindSupported(language, _supportedFixedLanguages).value_or(Localization::EnglishIdentifier);
    _currentCultureInfo = Languages::GetCultureInfo(supported);
    return supported;
}

// A stored choice comes before the device's language and is taken as it stands, so selected and
// current are then equal. Otherwise `_currentLanguage` is mapped again against the new list; on
// the first call it is empty, which leads to the device's language.
void LocalizationManager::UpdateDefaultLanguage() {
    if (RemembersLanguage() && _storage->Has(kLanguageSettingsKey)) {
        const Ref<Attr> stored = _storage->Load(kLanguageSettingsKey);
        _currentLanguage = _selectedLanguage = stored ? stored->AsValue()->ToString() : "";
        _currentCultureInfo = _selectedCultureInfo = Languages::GetCultureInfo(_currentLanguage);
    } else {
        _currentLanguage = GetSupportedLanguage(_currentLanguage);
    }
    LoadCurrentLanguage();
}

void LocalizationManager::SaveSelectedLanguage(const std::string& language) {
    if (RemembersLanguage()) {
        _storage->Save(kLanguageSettingsKey, Make<AttrString>(language));
    }
}

Base::Environment LocalizationManager::SelectedEnvironment() const {
    return BackendEnvironments ? BackendEnvironments->GetEnvironment() : Base::Environment{};
}

// Built anew for each use, so a change of environment or of `Location` counts from the next lookup
// on.
TranslationCache LocalizationManager::CacheOf(const std::string& language) const {
    return {_cachePath, Location.GetFilePrefix(language, SelectedEnvironment().Type)};
}

bool LocalizationManager::LoadCurrentLanguage() {
    // The fallback goes first because each successful load overwrites the time labels, and within
    // this method those of the current language must come last. Its own result is ignored: a
    // missing fallback file does not make the load fail.
    _localization->Fallback = Make<Locale::Localization>();
    LoadLocalizationData(*_localization->Fallback, FallbackLanguage());
    if (!LoadLocalizationData(*_localization, _currentLanguage)) {
        OnLanguagesLoadFailed();
        return false;
    }
    _locales.Set(_currentLanguage, _localization);
    OnLanguagesLoaded();
    return true;
}

bool LocalizationManager::LoadLocalizationData(Locale::Localization& table, const std::string& language) {
    // Cleared before the file is looked for, so a failed load leaves an empty table and not the
    // texts of the previous language.
    table.Clear();
    table.Language = language;

    const std::string cached = CacheOf(language).FindLocalizationFile();
    // `BundleDir` is read here rather than when the paths are known, which is most often before the installer sets it.
    const std::string shipped =
        FileUtils::Combine(FileUtils::Combine(_streamingPath, BundleDir), language + TranslationCache::JsonExtension);
    const std::string& path = cached.empty() ? shipped : cached;
    if (!FileUtils::ExistsFile(path)) {
        return false;
    }
    Ref<Attr> file;
    std::optional<std::vector<std::uint8_t>> bytes;
    // A cached file that cannot be read goes as one that does not parse: a download replaces it, where its failure
    // would stop the game's start.
    try {
        bytes = FileUtils::ReadAllBytes(path);
        file = ParseTranslationFile(*bytes);
    } catch (const IOException& failure) {
        LOG_W("The texts of \"" + language + "\" cannot be read: " + failure.what());
    }
    // A shipped file without texts is an empty table. A cached one is what a lost write leaves, and goes.
    if (!file && cached.empty() && bytes && IsBlank(*bytes)) {
        file = Make<AttrList>();
    }
    if (!file) {
        // The tag goes with the file, as it is part of the name. Were the file kept, the next
        // request would send that tag, and a 304 answer would leave the unreadable file in place.
        // This call does not go on to the shipped file; a later load does, once no cached file is
        // found.
        if (!cached.empty()) {
            FileUtils::DeleteFile(cached);
        }
        return false;
    }
    AddTexts(table, *file);
    SetTimeLabels(table);
    return true;
}

void LocalizationManager::LoadOtherLanguage(const std::string& language) {
    const Ref<Locale::Localization> table = Make<Locale::Localization>();
    // On failure an earlier entry for the language stays in `_locales`.
    if (LoadLocalizationData(*table, language)) {
        _locales.Set(language, table);
    }
}

// The labels are shared by the whole program and not kept per table, so the last table loaded sets
// them.
void LocalizationManager::SetTimeLabels(const Locale::Localization& table) const {
    Utils::TimeUtils::DayLocalized = table.Get(TimeTids.DayIdentifier);
    Utils::TimeUtils::DaysLocalized = table.Get(TimeTids.DaysIdentifier);
    Utils::TimeUtils::HourLocalized = table.Get(TimeTids.HourIdentifier);
    Utils::TimeUtils::MinLocalized = table.Get(TimeTids.MinIdentifier);
    Utils::TimeUtils::SecLocalized = table.Get(TimeTids.SecIdentifier);
}

void LocalizationManager::OnLanguagesLoaded() {
    if (_csvMode == CsvMode::WriteCsvWithAllSupportedLanguages) {
        // Fills the gaps from files on disk, without a download. A language whose file cannot be
        // loaded gets no column in the sheet.
        for (const std::string& language : _supportedFixedLanguages) {
            if (!_locales.Contains(language)) {
                LoadOtherLanguage(language);
            }
        }
    }
    if (_csvMode != CsvMode::NoCsv) {
        const std::string csv = LocalizationsToCsv(_locales);
        _csvCallback({csv.begin(), csv.end()});
    }
    Loaded.Raise(_locales);
}

void LocalizationManager::UpdateCurrentLanguage() {
    if (_running) {
        DownloadCurrentLanguage();
    } else {
        LoadCurrentLanguage();
    }
}

void LocalizationManager::DownloadCurrentLanguage() {
    DownloadLocalization(_currentLanguage, {this, &LocalizationManager::OnDownloadLocalization});
}

void LocalizationManager::OnDownloadLocalization() {
    // A failed load has already raised `LoadFailed`. After the download of the fallback the load
    // runs once more and may then raise `Loaded`, so listeners can see both. A second failure
    // starts no further download.
    if (!LoadCurrentLanguage()) {
        DownloadLocalization(FallbackLanguage(), {this, &LocalizationManager::LoadCurrentLanguage});
    }
}

void LocalizationManager::DownloadLocalization(const std::string& language, Finish finish) {
    const std::string url = Location.GetUrl(language, SelectedEnvironment());
    // With nothing to ask for or nobody to ask, `finish` runs before this method returns. The
    // callers thus still load what is on disk.
    if (language.empty() || url.empty() || !HttpClient) {
        finish();
        return;
    }
    const Ref<HttpRequest> request = Make<HttpRequest>(url, HttpRequest::MethodType::GET);
    const std::string etag = CacheOf(language).FindLanguageEtag();
    if (!etag.empty()) {
        // The cache keeps tags without quotation marks, but the header needs them: abc is sent as
        // "abc". If the server's file still has that tag, it can answer 304 without a body.
        request->AddHeader(IfNoneMatchHeader, '"' + etag + '"');
    }
    request->SetAcceptCompressed(true);
    request->Timeout = Timeout;

    // The captures are copies, since the answer may come after this method has returned.
    // `_httpConn` is cleared before `finish`, which may start the next download and store its
    // connection there; clearing it afterwards would drop that one.
    const auto onResponse = [this, language, etag, finish](const Ref<HttpResponse>& response) {
        _httpConn = nullptr;
        OnLocalizationDownload(*response, language, etag);
        finish();
    };
    _httpConn = HttpClient->Send(request, {this, onResponse});
}

void LocalizationManager::OnLocalizationDownload(const HttpResponse& response, const std::string& language,
                                                 const std::string& oldEtag) {
    // In both cases the cached file, if there is one, stays as it is.
    if (response.StatusCode == HttpResponse::NotModified || response.HasError()) {
        return;
    }
    try {
        const std::vector<std::uint8_t>& body = response.Body();
        const std::string newEtag = Strings::Replace(response.GetHeader(EtagHeader).value_or(""), "\"", "");
        // The tag forms the file's name, so a body without one cannot be stored. An empty body
        // must not replace good texts.
        if (!body.empty() && !newEtag.empty()) {
            CacheOf(language).Replace(oldEtag, newEtag, body);
        }
    } catch (const std::exception& failure) {
        LOG_W("The downloaded texts of \"" + language + "\" cannot be kept: " + failure.what());
    }
}

void LocalizationManager::DownloadSupportedLanguages(Finish finish) {
    DownloadSupportedLanguagesFrom(0, std::move(finish));
}

// Handles one language, then calls itself with the next index from the download's callback, so the
// requests run one after another. With two languages the indices are 0, 1 and 2, and the last ends
// the chain. `Loaded` is raised once, at the end. If downloads are not allowed yet, the first call
// goes straight there.
void LocalizationManager::DownloadSupportedLanguagesFrom(std::size_t index, Finish finish) {
    if (!_running || index >= _supportedFixedLanguages.size()) {
        OnLanguagesLoaded();
        finish();
        return;
    }
    // A copy, because the list may be replaced while the request is under way.
    const std::string language = _supportedFixedLanguages[index];
    const auto next = [this, language, index, finish] {
        LoadOtherLanguage(language);
        DownloadSupportedLanguagesFrom(index + 1, finish);
    };
    DownloadLocalization(language, {this, next});
}

} // namespace Tessaro::Locale

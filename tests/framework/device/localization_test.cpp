/*
 * Runs the localization service from its installer to the texts a game shows, with shipped files,
 * a cache directory and a local HTTP server. Start stands for a new run: it rebuilds the container
 * and the manager, while files, preferences and the fixture's settings stay. LoadGameAndDownload
 * then fires the event that begins the download and waits for the load that follows. Tests
 * therefore write files and change settings before Start, and read a text before and after the
 * download to tell cached, shipped and served versions apart. The last tests check the CSV sheet,
 * the download address and the casing of letters without a container.
 */
#include "device_test.h"

#include "engine/assets/resources.h"
#include "engine/core/files.h"
#include "framework/backend/http/native/curl_http_client.h"
#include "framework/core/base/error.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/environment/backend_environment_storage.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/device/hardware/empty_device_info.h"
#include "framework/device/locale/locale_installer.h"
#include "server/server.h"

#include <filesystem>

using namespace Tessaro;
using namespace Tessaro::Locale;
using namespace Velder;
using testing::ElementsAre, testing::IsEmpty, testing::SizeIs;

namespace {

constexpr const char* SpanishPath = "/deploy/zarn/ios/prod/zarn_ios_es_prod_local.json";

/// Runs the game's own locale installer against real files and a real server.
class LocalizationTest : public DeviceTest {
protected:
    LocalizationTest() {
        Application::Settings().isDevelopmentBuild = false;
        Application::Settings().streamingAssetsPath = DataDirectory() + "/shipped";
        IO::PathsManager::Init();
        // "BYE" exists in English alone, so it shows when the fallback is used. In the file its
        // line break is a backslash and an n, which must become a real line break when the text is
        // read.
        Write("shipped/localization/en.json", R"([{"HELLO": "Hello", "BYE": "Bye\\n{0}"}, {"LID_TIME_DAY": "day"}])");
        Write("shipped/localization/es.json", R"([{"HELLO": "Hola", "LID_TIME_DAY": "día"}])");
        app->Values.Language = "es";
        app->Values.Country = "MX";
    }

    void Write(const std::string& path, std::string_view text) {
        Files::WriteAtomically(DataDirectory() + "/" + path, text);
    }

    /// As a new run would.
    void Start() {
        // Start may be called several times in one test. What the next run knows of the last one
        // must come from disk or preferences, or from the installer and application facts that the
        // fixture keeps.
        const auto events = VelderEntity::Create()->AddComponent<AppEvents::EmptyAppEvents>();
        const std::vector<Base::Environment> environments = {{"local", server.BaseUrl()}};
        container = Make<Dependency::DependencyContainer>();
        container->Bind<AppEvents::IAppEvents>().ToInstance(events);
        container->Bind<Network::IHttpClient>().ToInstance(Make<Network::CurlHttpClient>(events));
        container->Bind<Hardware::IAppInfo>().ToInstance(app);
        container->Bind<Attributes::IAttrStorage>("persistent").ToInstance(Make<Attributes::PlayerPrefsAttrStorage>());
        container->Bind<Base::IBackendEnvironment>().ToInstance(
            Make<Base::BackendEnvironment>(environments, MakeStorage()));
        // The installer comes after the bindings above, and the manager is resolved last, when
        // everything it may ask for is bound.
        container->Install(installer);
        texts = container->Resolve<Localization>();
        manager = container->Resolve<ILocalizationManager>().As<LocalizationManager>();
        // These callbacks are added once the manager exists, so a load that happens while it is
        // being resolved leaves no note.
        manager->Loaded.Add(&owner, [this](const Locales&) { notes.push_back("loaded"); });
        manager->LoadFailed.Add(Note("failed"));
    }

    static Ref<Base::IBackendEnvironmentStorage> MakeStorage() {
        return Make<Base::DefaultBackendEnvironmentStorage>("local", "local");
    }

    void LoadGameAndDownload() {
        // An earlier "loaded" would end the wait at once, so the notes are cleared first. A
        // "failed" on the way does not end it and stays in the notes for the test to see.
        notes.clear();
        container->Resolve<AppEvents::IAppEvents>()->TriggerGameWasLoaded();
        ASSERT_TRUE(RunUntilReally([this] { return !notes.empty() && notes.back() == "loaded"; }));
    }

    // The order of the names is unspecified and a missing directory throws, so tests call this
    // after a download and compare a count or a single name.
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> names;
        for (const auto& file :
             std::filesystem::directory_iterator(IO::PathsManager::TemporaryDataPath() + "/localization")) {
            names.push_back(file.path().filename().string());
        }
        return names;
    }

    // Declared first and so destroyed last, after the container that holds the client. The
    // directory is read by the server later, so tests can write served files after the fixture is
    // built.
    LocalServer::Server server{{.translationsDirectory = DataDirectory() + "/served"}};
    const Ref<LocaleInstaller> installer = Resources::Load<LocaleInstaller>("Installers/LocaleInstaller");
    const Ref<Hardware::EmptyAppInfo> app = Make<Hardware::EmptyAppInfo>();
    Ref<Dependency::DependencyContainer> container;
    Ref<LocalizationManager> manager;
    Ref<Localization> texts;
};

TEST_F(LocalizationTest, OfflineTheShippedTextsShowWithEnglishBehindThem) {
    // Even with no server the wait for "loaded" must end: the failed download falls back to the
    // shipped file.
    server.Stop();
    Start();
    LoadGameAndDownload();

    EXPECT_EQ(texts->Get("HELLO"), "Hola");
    EXPECT_EQ(texts->GetWithParams("BYE", "Ana"), "Bye\nAna");
    // A key without text is shown as itself, unless the caller gives another text, which may be
    // empty.
    EXPECT_EQ(texts->Get("MISSING"), "MISSING");
    EXPECT_EQ(texts->Get("MISSING", ""), "");
    EXPECT_EQ(Utils::TimeUtils::DayLocalized, "día");
}

TEST_F(LocalizationTest, AChangedFileIsCachedAndNotSentAgain) {
    Write("served/es.json", R"([{"HELLO": "Buenas"}])");
    Start();
    LoadGameAndDownload();
    EXPECT_EQ(texts->Get("HELLO"), "Buenas");

    Start();
    // The cached text shows in the new run before any download has started.
    EXPECT_EQ(texts->Get("HELLO"), "Buenas");
    LoadGameAndDownload();
    // The second request to this address is answered with 304, so the unchanged file was not sent
    // again.
    EXPECT_EQ(server.Requests().To(SpanishPath).at(1).status, 304);

    Write("served/es.json", R"([{"HELLO": "Saludos"}])");
    Start();
    LoadGameAndDownload();
    EXPECT_EQ(texts->Get("HELLO"), "Saludos");
    // The entity tag is part of the file name, so the new version has a new name; the old file
    // must be removed or two would remain.
    EXPECT_THAT(CachedFiles(), SizeIs(1));
}

TEST_F(LocalizationTest, AHostileEntityTagStaysInTheCacheAndIsSentBackWhole) {
    // Used as it is, the slashes and dots of this tag would lead out of the cache directory, and
    // its underscore would look like a separator of the name's parts.
    server.Intervene().Answer(SpanishPath,
                              {.body = R"([{"HELLO": "Buenas"}])", .headers = {{"Etag", "\"/../a_b.c\""}}});
    Start();
    LoadGameAndDownload();
    Start();
    LoadGameAndDownload();

    // The quotes are left out and "/", "." and "_" become %2F, %2E and %5F. The conversion must be
    // reversible, since the next run sends the tag back exactly as it came.
    EXPECT_THAT(CachedFiles(), ElementsAre("zarn_localization_ios_prod_es_%2F%2E%2E%2Fa%5Fb%2Ec.json"));
    EXPECT_EQ(server.Requests().To(SpanishPath).at(1).Header("if-none-match"), "\"/../a_b.c\"");
}

TEST_F(LocalizationTest, ADamagedDownloadIsDroppedAndTheShippedFileComesBack) {
    Write("served/es.json", "[{\"HELLO\": ");
    Start();
    LoadGameAndDownload();

    // The broken file is reported first, then the shipped one is loaded in its place. The cache
    // must end up empty, or the next run would meet the same damage.
    EXPECT_THAT(notes, ElementsAre("failed", "loaded"));
    EXPECT_THAT(CachedFiles(), IsEmpty());
    EXPECT_EQ(texts->Get("HELLO"), "Hola");
}

TEST_F(LocalizationTest, ACachedFileLeftEmptyIsDroppedAndDownloadedWholeAgain) {
    Write("served/es.json", R"([{"HELLO": "Buenas"}])");
    Start();
    LoadGameAndDownload();
    ASSERT_THAT(CachedFiles(), SizeIs(1));
    // What a write that never reached the disk leaves after a power cut.
    std::filesystem::resize_file(IO::PathsManager::TemporaryDataPath() + "/localization/" + CachedFiles().at(0), 0);

    Start();
    EXPECT_THAT(CachedFiles(), IsEmpty());
    // Dropping the empty file does not bring the shipped Spanish back at once: English stands in
    // until the download.
    EXPECT_EQ(texts->Get("HELLO"), "Hello");

    LoadGameAndDownload();
    EXPECT_EQ(server.Requests().To(SpanishPath).at(1).status, 200);
    // The tag went away with the file. Sending it would let the server answer 304 without a body,
    // and there would be no text to show.
    EXPECT_EQ(server.Requests().To(SpanishPath).at(1).Header("if-none-match"), "");
    EXPECT_EQ(texts->Get("HELLO"), "Buenas");
}

TEST_F(LocalizationTest, AShippedFileWithoutTextsIsAnEmptyTableWithEnglishBehindIt) {
    // Blank content counts as a table without entries and not as damage: the load succeeds, the
    // language stays "es" and English fills the gaps.
    Write("shipped/localization/es.json", " \n");
    server.Stop();
    Start();

    EXPECT_TRUE(manager->LoadCurrentLanguage());
    EXPECT_THAT(notes, ElementsAre("loaded"));
    EXPECT_EQ(texts->Language, "es");
    EXPECT_EQ(texts->Get("HELLO"), "Hello");
}

TEST_F(LocalizationTest, AChosenLanguageIsRememberedOnlyWhenTheDeviceDoesNotDecide) {
    // The device says English, so Spanish after the restart can come just from the remembered
    // choice. Catalan has no file of its own here and reads the Spanish one.
    app->Values.Language = "en";
    installer->Settings.UseAlwaysDeviceLanguage = false;
    Start();
    manager->SetCurrentLanguage("ca");

    Start();
    EXPECT_EQ(texts->Get("HELLO"), "Hola");
    EXPECT_EQ(manager->SelectedCultureInfo().Name, "es-ES");
    // Galician is read from the Spanish file, which is loaded already.
    TakeNotes();
    manager->SetCurrentLanguage("gl");
    EXPECT_THAT(notes, IsEmpty());

    // The choice is still stored, but now the device's language wins over it.
    installer->Settings.UseAlwaysDeviceLanguage = true;
    Start();
    EXPECT_EQ(texts->Get("HELLO"), "Hello");
}

TEST_F(LocalizationTest, TheDevicesLanguageMapsToTheNearestFile) {
    installer->Settings.Localization.SupportedLanguages = Languages::DefaultSupportedLanguages();
    // For Chinese the country decides: TW gives "tw" and CN gives "zh", while no country gives
    // "tw". Both kinds of Portuguese share "br", and Dutch, which has no file, ends at English.
    const std::array<const char*, 3> cases[] = {{"pt", "BR", "br"}, {"pt", "PT", "br"},      {"ca", "ES", "es"},
                                                {"zh", "TW", "tw"}, {"zh-Hans", "CN", "zh"}, {"zh", "CN", "zh"},
                                                {"zh", "", "tw"},   {"nl", "NL", "en"}};
    for (const auto& [language, country, file] : cases) {
        app->Values.Language = language;
        app->Values.Country = country;
        Start();
        EXPECT_EQ(manager->CurrentLanguage(), file) << language << "-" << country;
        // Most of these languages have no shipped file, and the Spanish one lacks this key, so the
        // text comes from English each time. Without parameters the {0} stays in place.
        EXPECT_EQ(texts->Get("BYE"), "Bye\n{0}");
    }
}

TEST_F(LocalizationTest, ErrorsPreferTheirKeyAndADebugBuildShowsMissingKeys) {
    Start();
    Base::Error error;
    error.ClientMsg = "ready text";
    error.ClientLocalize = "HELLO";
    EXPECT_EQ(texts->Get(error), "Hola");
    // "BYE" exists in English, yet an error does not use that fallback: its ready message is
    // preferred to a text in another language.
    error.ClientLocalize = "BYE";
    EXPECT_EQ(texts->Get(error), "ready text");

    Application::Settings().isDevelopmentBuild = true;
    Start();
    // A development build shows the language and the key instead, even where a message or an
    // English text exists, so gaps in a translation stand out.
    EXPECT_EQ(texts->Get(error), "es<BYE>");
    EXPECT_EQ(texts->Get("BYE"), "es<BYE>");
}

TEST_F(LocalizationTest, AllSupportedLanguagesCanBeDownloaded) {
    // Just English is served. Spanish must still be among the loaded languages, taken from the
    // shipped file.
    Write("served/en.json", R"([{"HELLO": "Hi"}])");
    Start();
    LoadGameAndDownload();
    Locales loaded;
    manager->Loaded.Add(&owner, [&](const Locales& locales) { loaded = locales; });

    manager->DownloadSupportedLanguages(Note("done"));

    // The last note can be read without checking for an empty list, because the wait in
    // LoadGameAndDownload ended with "loaded" in it.
    ASSERT_TRUE(RunUntilReally([this] { return notes.back() == "done"; }));
    EXPECT_EQ(loaded.At("en")->Get("HELLO"), "Hi");
    EXPECT_EQ(loaded.At("es")->Get("HELLO"), "Hola");
}

TEST_F(LocalizationTest, TheSheetHasARowForEveryKeyOfTheLanguageAndOfItsFallback) {
    std::string csv;
    // The sheet is handed over during SetSupportedLanguages, so the text can be compared right
    // after that call.
    const auto keep = [&](const std::vector<std::uint8_t>& bytes) { csv.assign(bytes.begin(), bytes.end()); };
    manager = Make<LocalizationManager>(nullptr, LocalizationManager::CsvMode::WriteCsvWithAllSupportedLanguages,
                                        LocalizationManager::CsvCallback(&owner, keep));
    manager->AppInfo = app;
    manager->SetSupportedLanguages({"en", "es", "fr"});

    // The current language gives the first column and the first rows; keys that exist just in the
    // fallback follow. "BYE" has no Spanish text, so its cell holds the English one, with the line
    // break still escaped. French has no file and gets no column.
    EXPECT_EQ(csv,
              "KEY,es,en\nHELLO,\"Hola\",\"Hello\"\nLID_TIME_DAY,\"día\",\"day\"\nBYE,\"Bye\\n{0}\",\"Bye\\n{0}\"\n");
}

TEST(LocationDataTest, TheKeyLeavesTheMachineOnlyOverHttps) {
    const LocationData location{.EnvironmentsData = {{Base::EnvironmentType::Production, "prod", "key"}}};

    // The host merely begins with "localhost" and is another machine, so http is replaced by https
    // before the key goes into the address.
    EXPECT_EQ(location.GetUrl("es", {"far", "http://localhost.example/api/v3"}),
              "https://localhost.example/deploy/qim/ios/prod/qim_ios_es_prod_key.json");
    // The loopback address keeps http and its path, with port 80 written out. No data is given for
    // QA, so the placeholders for the environment and the key stay in the address.
    EXPECT_EQ(location.GetUrl("es", {"near", "http://127.0.0.1:80/api", Base::EnvironmentType::QA}),
              "http://127.0.0.1:80/deploy/qim/ios/<ENV>/qim_ios_es_<ENV>_<KEY>.json");
    EXPECT_EQ(location.GetUrl("es", {}), "");
}

TEST(CultureInfoTest, TurkishKeepsItsTwoLettersIApart) {
    // Turkish pairs i with İ and ı with I. The usual mapping would turn both small letters into
    // the same I, and the way back could not tell them apart.
    EXPECT_EQ(Languages::GetCultureInfo("tr").ToUpper("iyi ılık"), "İYİ ILIK");
    EXPECT_EQ(Languages::GetCultureInfo("tr").ToLower("İYİ ILIK"), "iyi ılık");
    EXPECT_EQ(Languages::GetCultureInfo("es").ToUpper("día niño"), "DÍA NIÑO");
}

} // namespace

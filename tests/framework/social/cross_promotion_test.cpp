/*
 * Drives the cross-promotion manager through campaigns whose pictures already lie in its cache, so
 * no download is needed. The fixture stands at the manager's exits: events and requests for an
 * icon or popup become notes, links to open land in a list, and the callback of the latest event
 * is kept for a test to call. A campaign goes through Init and then Start, time is moved by hand,
 * and taking the notes empties them between checks. Several tests change one part of the same
 * campaign text to reach failures, time-outs and fallbacks.
 */
#include "social_test.h"

#include "framework/collections/native/velder_native_utils.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/social/services/crosspromotion/cross_promotion_installer.h"
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"
#include "host/desktop/url_opener.h"
#include "support/naming_tracker.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::CrossPromotion;

namespace {

// Banner 3 repeats id 1 and is dropped, since banners are kept by id and the first one stays: two
// remain, and id 1 is the game One. Tests edit this text by exact search, so its spacing and line
// breaks matter too.
constexpr const char* Campaign = R"({
  "id": "c1", "icon_src": "http://pictures/icon.png", "popup_title": "http://pictures/title.png",
  "aspect_ratio": 4, "popup_height_factor": 2.5, "popup_freq": 100, "popup_timeout": 30, "track_timeout": 5,
  "icon_id": 3, "show_popup": true, "show_icon": true, "check_apps": {"a": "app.one", "b": "app.two"},
  "banners": {
    "1": {"id": 1, "app_id": "app.one", "button": "http://pictures/b.png", "background": "http://pictures/bg1.png",
          "icon": "http://pictures/i1.png", "game": "One"},
    "2": {"id": 2, "app_id": "net.zarn.game", "button": "http://pictures/b.png", "background": "http://pictures/bg2.png",
          "icon": "http://pictures/i2.png", "game": "Zarn", "current": true},
    "3": {"id": 1, "app_id": "app.dropped", "game": "Dropped"}
  }
})";

class CrossPromotionTest : public SocialTest {
protected:
    CrossPromotionTest() {
        IO::PathsManager::Init();
        // The handler captures this fixture and is set globally, so the destructor has to clear it
        // before the fixture is gone.
        Host::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
        for (const char* name : {"icon.png", "title.png", "b.png", "bg1.png", "bg2.png", "i1.png", "i2.png"}) {
            const std::string bytes = "picture";
            IO::FileUtils::WriteAllBytes(CacheFile(name), {reinterpret_cast<const std::uint8_t*>(bytes.data()), 7});
        }
        StartRun();
    }
    ~CrossPromotionTest() override { Host::SetUrlHandler(nullptr); }

    static std::string CacheFile(const std::string& name) {
        return IO::FileUtils::Combine(IO::FileUtils::Combine(IO::PathsManager::TemporaryDataPath(), "CrossPromotion"),
                                      name);
    }

    // Disposes of an earlier manager first, so that it can be called again for a new run; the call
    // from the constructor finds none.
    void StartRun() {
        if (manager) {
            manager->Dispose();
        }
        manager = Make<CrossPromotionManager>(appEvents, nativeUtils);
        // Serves plain and urgent events alike, so urgent holds the callback of whichever event
        // came last, not of the last urgent one.
        const auto note = [this](const std::string& name, const Ref<Attributes::AttrDic>& data, auto callback) {
            notes.push_back(name + " " + data->ToString());
            urgent = callback;
        };
        manager->TrackSystemEvent = {&owner, note};
        manager->TrackUrgentSystemEvent = {&owner, note};
        manager->CreateIcon = {&owner, [this] { notes.emplace_back("icon"); }};
        manager->CreatePopup = {&owner, [this] { notes.emplace_back("popup"); }};
        manager->SetAppEvents(appEvents);
    }

    void Start(const std::string& campaign = Campaign) {
        manager->Init(Attributes::JsonAttrParser().ParseString(campaign)->AsDic());
        manager->Start();
    }

    /// The names of the events so far, each once in order.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const std::string& note : TakeNotes()) {
            // Notes such as "icon" have no space; find then gives npos and substr keeps the whole
            // text.
            names.push_back(note.substr(0, note.find(' ')));
        }
        return names;
    }

    Ref<AppEvents::EmptyAppEvents> appEvents = Spawn("{}")->AddComponent<AppEvents::EmptyAppEvents>();
    Ref<Utils::AndroidNativeUtils> nativeUtils = Make<Utils::AndroidNativeUtils>(appInfo);
    Ref<CrossPromotionManager> manager;
    Base::ErrorDelegate urgent;
    std::vector<std::string> opened;
};

TEST_F(CrossPromotionTest, ACachedCampaignOpensItsPopupDuringStartAndThenOnlyAfterItsFrequency) {
    Start();
    EXPECT_EQ(Names(), (std::vector<std::string>{"cross.initialized", "icon", "popup"}));
    EXPECT_TRUE(manager->IsAutoOpened());
    EXPECT_EQ(manager->Data()->BannerInfo.size(), 2u);
    EXPECT_EQ(manager->Data()->BannerInfo.At(1)->Game, "One");
    EXPECT_EQ(manager->CheckedApps(), "app.one,app.two");

    // 99 seconds are below the popup_freq of 100, so only the icon returns. Another 100 bring the
    // total to 199, and the popup opens again.
    TravelSeconds(99);
    manager->Start();
    EXPECT_EQ(Names(), std::vector<std::string>{"icon"});
    TravelSeconds(100);
    manager->Start();
    EXPECT_EQ(Names(), (std::vector<std::string>{"icon", "popup"}));

    // On request it opens whatever the frequency says.
    manager->TryOpenPopup();
    EXPECT_EQ(Names(), std::vector<std::string>{"popup"});
    EXPECT_FALSE(manager->IsAutoOpened());
}

TEST_F(CrossPromotionTest, EveryEventCarriesTheCampaignAndItsOwnPartsInOrder) {
    // The clock is read on both sides of Start to bracket the campaign's time of arrival.
    const std::int64_t before = Utils::TimeUtils::Timestamp();
    Start();
    const std::int64_t after = Utils::TimeUtils::Timestamp();
    manager->SendIconImpressedEvent();
    manager->SendIconClickedEvent();
    manager->SendPopupImpressedEvent();
    manager->SendBannerImpressedEvent(2, 1);
    manager->SendPopupClosedEvent(12);
    std::vector<std::string> seen;
    std::int64_t login = 0;
    for (std::string note : TakeNotes()) {
        // The time of the campaign's arrival is cut out and checked apart.
        if (const std::size_t at = note.find("init_ts = "); at != std::string::npos) {
            // 10 is the length of "init_ts = ", and the number ends at the next comma. Notes
            // without the field pass unchanged.
            const std::size_t end = note.find(',', at);
            login = std::stoll(note.substr(at + 10, end - at - 10));
            note.replace(at + 10, end - at - 10, "T");
        }
        seen.push_back(note);
    }
    EXPECT_GE(login, before);
    EXPECT_LE(login, after);
    // Both banners are listed, this game's own included, with positions counted from 0.
    const std::string banners = "banners = [{id = 1, xpromo_game = One, installed = False, position = 0},"
                                "{id = 2, xpromo_game = Zarn, installed = False, position = 1}]";
    // The campaign's fields come first. Popup and banner events then say whether the popup opened
    // by itself, which the icon events leave out.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "cross.initialized {xpromoid = c1, init_ts = T, " + banners + "}",
                        "icon",
                        "popup",
                        "cross.icon_impressed {xpromoid = c1, init_ts = T, id = 3}",
                        "cross.icon_clicked {xpromoid = c1, init_ts = T, id = 3}",
                        "cross.popup_impressed {xpromoid = c1, init_ts = T, automatically = True, " + banners + "}",
                        "cross.banner_impressed {xpromoid = c1, init_ts = T, automatically = True, id = 2, "
                        "position = 1, xpromo_game = Zarn, installed = False}",
                        "cross.popup_closed {xpromoid = c1, init_ts = T, automatically = True, time_displayed = 12, " +
                            banners + "}",
                    }));
}

TEST_F(CrossPromotionTest, TheInstallerConnectsAResolvedManagerToTheTrackerAndToTheRestart) {
    const auto container = Make<Dependency::DependencyContainer>();
    const auto tracker = Make<Testing::NamingTracker>();
    container->Bind<ServerEvents::IEventTracker>().ToInstance(tracker);
    container->Bind<AppEvents::IAppEvents>().ToInstance(appEvents);
    container->Install(Make<CrossPromotionInstaller>());
    // The manager is built from the fixture's own parts and given no delegates here; its
    // connection to the tracker comes from the installer.
    container->Bind<CrossPromotionManager>().ToMethod(
        [this](auto&) { return Make<CrossPromotionManager>(appEvents, nativeUtils); });
    const Ref<CrossPromotionManager> resolved = container->Resolve<CrossPromotionManager>();
    ASSERT_TRUE(resolved);
    resolved->Init(Attributes::JsonAttrParser().ParseString(Campaign)->AsDic());
    resolved->SendBannerClickedEvent(1, 0, true, false, {&owner, [] {}});
    EXPECT_EQ(tracker->names, (std::vector<std::string>{"cross.initialized", "urgent cross.banner_clicked"}));
    appEvents->TriggerGameWillRestart();
    EXPECT_EQ(resolved->Data(), nullptr);
    resolved->Dispose();
}

TEST_F(CrossPromotionTest, PicturesReadyAtTheTimeOutOpenNoPopup) {
    std::string campaign = Campaign;
    // Both texts are 19 characters long, the trailing space standing in for the dropped digit. A
    // time-out of zero has already run out when the pictures are found, so even cached ones come
    // too late.
    campaign.replace(campaign.find("\"popup_timeout\": 30"), 19, "\"popup_timeout\": 0 ");
    Start(campaign);
    const std::vector<std::string> notesSeen = TakeNotes();
    ASSERT_EQ(notesSeen.size(), 3u);
    EXPECT_EQ(notesSeen[1], "icon");
    EXPECT_EQ(notesSeen[2], "cross.failed {error = 2}");
}

TEST_F(CrossPromotionTest, PicturesWithoutAFileNameFailAndOnlyTheFirstIsReported) {
    std::string campaign = Campaign;
    // Neither address ends in a usable file name: one gives "..", the other nothing. The icon's
    // comes first and is the one named in the failure event.
    campaign.replace(campaign.find("http://pictures/icon.png"), 24, "http://pictures/..");
    campaign.replace(campaign.find("http://pictures/title.png"), 25, "http://pictures/");
    Start(campaign);
    const std::vector<std::string> seen = TakeNotes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "cross.failed {error = 1, assets = [{src = http://pictures/..}]}");
    EXPECT_FALSE(manager->CanShowIcon());
    // After the failure even a popup on request does nothing.
    manager->TryOpenPopup();
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(CrossPromotionTest, PicturesAreKeptApartFromTheGamesOwnFiles) {
    // Only the last part of the address is kept, inside a folder for these pictures, so one called
    // game.json cannot overwrite a file of that name in the folder above.
    EXPECT_EQ(manager->CachePath("http://pictures/game.json"), CacheFile("game.json"));
    EXPECT_NE(manager->CachePath("http://pictures/game.json"),
              IO::FileUtils::Combine(IO::PathsManager::TemporaryDataPath(), "game.json"));
    EXPECT_EQ(manager->CachePath("http://pictures/."), std::nullopt);
    EXPECT_EQ(manager->CachePath(""), std::nullopt);
}

TEST_F(CrossPromotionTest, AnotherGamesBannerWaitsForItsUrgentEventOrItsTimeOut) {
    Start();
    TakeNotes();
    int closed = 0;
    const Callback<> close{&owner, [&closed] { ++closed; }};

    manager->SendBannerClickedEvent(1, 0, true, false, close);
    ASSERT_TRUE(urgent);
    // The answer closes the popup and opens the link. Six more seconds go past the track_timeout
    // of 5 to show that the time-out does not do both again.
    urgent({});
    RunSeconds(6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=app.one"});
    EXPECT_EQ(TakeNotes().size(), 1u);

    manager->SendBannerClickedEvent(1, 0, true, false, close);
    // No answer comes this time. After 5 seconds the popup closes, the link opens and the event is
    // sent again as a plain one; the callback called afterwards adds nothing.
    RunSeconds(6);
    urgent({});
    const std::vector<std::string> seen = TakeNotes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("urgent = True"), std::string::npos);
    EXPECT_NE(seen[1].find("urgent = False"), std::string::npos);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(opened.size(), 2u);

    // This game's own banner closes the popup and opens nothing.
    manager->SendBannerClickedEvent(2, 1, false, true, close);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(CrossPromotionTest, ARestartStopsAPendingClickTimeOut) {
    Start();
    int closed = 0;
    manager->SendBannerClickedEvent(1, 0, true, false, {&owner, [&closed] { ++closed; }});
    // Drops the click's own event, so that the last check speaks only of what follows the restart.
    TakeNotes();
    appEvents->TriggerGameWillRestart();
    EXPECT_EQ(manager->Data(), nullptr);
    RunSeconds(6);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(CrossPromotionTest, TheAppsToCheckFallBackOnTheBuiltInList) {
    // No campaign has been given yet; one with an empty list, tried below, has the same effect.
    EXPECT_EQ(manager->CheckedApps(), CrossPromotionManager::kDefaultAppsToCheck);
    std::string campaign = Campaign;
    campaign.replace(campaign.find(R"({"a": "app.one", "b": "app.two"})"), 32, "{}");
    Start(campaign);
    EXPECT_EQ(manager->CheckedApps(), CrossPromotionManager::kDefaultAppsToCheck);
    EXPECT_EQ(manager->InstalledApps(), "");
}

TEST_F(CrossPromotionTest, ACampaignWithoutBannersShowsOnlyItsIcon) {
    std::string campaign = Campaign;
    // Cuts the text before the banners and closes the object again; the search includes the line
    // break and the indent.
    campaign = campaign.substr(0, campaign.find(",\n  \"banners\"")) + "}";
    Start(campaign);
    // Without banners there is no popup, and that is not reported as a failure.
    EXPECT_EQ(Names(), (std::vector<std::string>{"cross.initialized", "icon"}));
    EXPECT_TRUE(manager->CanShowIcon());
}

} // namespace

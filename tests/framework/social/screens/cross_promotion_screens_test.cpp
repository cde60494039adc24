/*
 * Drives the cross-promotion popup and icon end to end against a local server that serves the
 * campaign. The fixture fetches the campaign once, then StartRun builds a manager whose delegates
 * write into fixture members: tracked events as text, the waiting urgent callback, and the popup
 * it asked for. Tests run frames until the popup exists or is shown, press its controls, and read
 * those members back. Calling StartRun again plays an application restart on the same campaign,
 * and what was recorded before stays in place.
 */
#include "../../../game/gui_test.h"

#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "framework/collections/native/native_utils.h"
#include "framework/core/dependency/services.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/social/services/crosspromotion/cross_promo_popup_controller.h"
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"
#include "host/desktop/url_opener.h"
#include "host/transfer/web_request.h"
#include "server/server.h"

#include <algorithm>
#include <array>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::CrossPromotion;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIViewController;

namespace {

/// Fetches a document from the local server and waits for it, as a test may.
std::string Fetch(const std::string& url) {
    Host::WebRequest request(url);
    request.Begin();
    request.WaitUntilFinished();
    std::string body;
    std::array<std::uint8_t, 4096> buffer{};
    // A body longer than the 4096-byte buffer arrives in several pieces. A read of zero bytes ends
    // the loop, so an empty answer gives an empty string.
    for (std::size_t read; (read = request.Read(buffer)) > 0;) {
        body.append(reinterpret_cast<const char*>(buffer.data()), read);
    }
    return body;
}

/// The campaign that the local server serves, shown as the game's host would show it.
class CrossPromotionScreensTest : public Testing::GuiTest {
protected:
    CrossPromotionScreensTest() {
        // The handler captures this fixture, so the destructor has to clear it before the
        // fixture's members go.
        Host::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
        campaign = Attributes::JsonAttrParser().ParseString(Fetch(server.Origin() + "/xpromo/campaign"))->AsDic();
        StartRun();
    }
    ~CrossPromotionScreensTest() override { Host::SetUrlHandler(nullptr); }

    /// A run of the application: a new manager, on the preferences and the cache of the last one.
    void StartRun() {
        // There is no manager on the first call. On a restart the old one is disposed before its
        // replacement is made.
        if (manager) {
            manager->Dispose();
        }
        manager = Make<CrossPromotionManager>(Services::Resolve<Utils::ICoroutineRunner>(),
                                              Services::Resolve<Utils::INativeUtils>());
        // Serves both tracking delegates. A callback that comes with an event is kept and not
        // called, so the test decides when the urgent event ends.
        const auto record = [this](const std::string& name, const Ref<Attributes::AttrDic>& data, auto callback) {
            events.push_back(name + " " + data->ToString());
            if (callback) {
                pendingUrgent = callback;
            }
        };
        manager->TrackSystemEvent = {&owner, record};
        manager->TrackUrgentSystemEvent = {&owner, record};
        // Runs whenever the manager wants a popup, and replaces the popup held by the fixture. The
        // controller is pushed on the stack before Init, and the close callback it gets hides
        // whichever popup is current.
        manager->CreatePopup = {&owner, [this] {
                                    popup = Velder::Instantiate(
                                                Resources::Load<VelderEntity>("CrossPromotion/CrossPromoPopup"))
                                                ->GetComponent<CrossPromoPopupController>();
                                    stack->Push(popup, false);
                                    popup->Init(manager, {&owner, [this] { popup->Hide(); }});
                                }};
        // The delegates are attached first, so that events raised during Init and Start are
        // recorded too.
        manager->Init(campaign);
        manager->Start();
    }

    // Each entry is the event's name, a space and its data, so a name alone matches as a prefix.
    bool Sent(const std::string& prefix) const {
        return std::ranges::any_of(events, [&](const std::string& event) { return event.starts_with(prefix); });
    }

    std::size_t Count(const std::string& prefix) const {
        return static_cast<std::size_t>(
            std::ranges::count_if(events, [&](const std::string& event) { return event.starts_with(prefix); }));
    }

    // Declared before the other members, so it exists when the constructor body fetches the
    // campaign and is destroyed after them.
    LocalServer::Server server;
    Ref<Attributes::AttrDic> campaign;
    Ref<CrossPromotionManager> manager;
    Ref<CrossPromoPopupController> popup;
    std::vector<std::string> events;
    // The callback of the latest event that carried one; empty while no such event has come.
    Base::ErrorDelegate pendingUrgent;
    std::vector<std::string> opened;
    Object owner;
};

TEST_F(CrossPromotionScreensTest, AServedCampaignOpensItsPopupAndABannerLeadsToTheStore) {
    // The popup is null until the manager calls CreatePopup, hence the null check ahead of its
    // state.
    ASSERT_TRUE(RunUntilReally([&] { return popup && popup->State() == UIViewController::ViewState::Shown; }));
    RunFrames(3);
    EXPECT_TRUE(manager->IsAutoOpened());
    EXPECT_TRUE(Sent("cross.initialized"));
    EXPECT_TRUE(Sent("cross.popup_impressed"));
    // The second recorded event has to carry the flag, so this also pins down the order of the
    // events.
    EXPECT_NE(events[1].find("automatically = True"), std::string::npos) << events[1];
    Shoot("cross_promotion_popup");

    // The first two banners and a half show; the third reports itself once it is scrolled to.
    EXPECT_EQ(Count("cross.banner_impressed"), 2u);
    // Position 0 is the bottom and 1 the top. Going down and back up raises the count from 2 to 3
    // only, so banners seen again are not reported again.
    popup->ScrollView()->SetVerticalNormalizedPosition(0);
    RunFrames(2);
    popup->ScrollView()->SetVerticalNormalizedPosition(1);
    RunFrames(2);
    EXPECT_EQ(Count("cross.banner_impressed"), 3u);

    // Another game's banner waits for the urgent event, then opens its store page.
    const Ref<VelderEntity> firstBanner = EntityAt(popup, "Frame/Banners/Viewport/Content/Cell(Clone)/Background");
    ASSERT_TRUE(firstBanner);
    firstBanner->GetComponent<Button>()->onClick.Raise();
    EXPECT_TRUE(EntityAt(popup, "Frame/Activity")->IsActiveSelf());
    ASSERT_TRUE(pendingUrgent);
    // An empty error ends the wait; the frames after it let the popup close.
    pendingUrgent({});
    RunFrames(30);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=net.zarn.islands"});
    EXPECT_EQ(Count("cross.banner_clicked"), 1u);
    EXPECT_TRUE(Sent("cross.popup_closed"));
    EXPECT_NE(popup->State(), UIViewController::ViewState::Shown);
}

TEST_F(CrossPromotionScreensTest, AThreeByTwoScreenKeepsNarrowMarginsAndThisGamesOwnBannerClosesAtOnce) {
    // Set before the popup is awaited, because the margins are fixed by the first popup. This size
    // is 3:2, since 960 / 640 = 1.5.
    Screen::SetResolution(960, 640);
    ASSERT_TRUE(RunUntilReally([&] { return popup && popup->State() == UIViewController::ViewState::Shown; }));
    EXPECT_EQ(popup->MinHorizontalMargin(), 47);
    EXPECT_EQ(popup->MinVerticalMargin(), 23);

    // Cells and separators alternate, so the third banner, this game's own, is the fifth.
    ASSERT_EQ(popup->Cells().size(), 5u);
    const Ref<VelderEntity> ownBanner = EntityAt(popup->Cells()[4], "Background");
    ASSERT_TRUE(ownBanner);
    const Ref<CrossPromoCellController> cell = popup->Cells()[4].As<CrossPromoCellController>();
    cell->SetBannerGrey();
    EXPECT_EQ(ownBanner->GetComponent<Image>()->GetColor(), Color::Gray);
    cell->SetBannerWhite();
    EXPECT_EQ(ownBanner->GetComponent<Image>()->GetColor(), Color::White);
    ownBanner->GetComponent<Button>()->onClick.Raise();
    EXPECT_FALSE(EntityAt(popup, "Frame/Activity")->IsActiveSelf());
    // Unlike another game's banner, this one tracks no event with a callback, so there is nothing
    // to wait for and no store page to open.
    EXPECT_FALSE(pendingUrgent);
    EXPECT_TRUE(Sent("cross.popup_closed"));
    RunFrames(30);
    EXPECT_NE(popup->State(), UIViewController::ViewState::Shown);
    EXPECT_TRUE(opened.empty());
}

TEST_F(CrossPromotionScreensTest, ARestartUsesTheCacheAndWaitsForTheNextDay) {
    ASSERT_TRUE(RunUntilReally([&] { return popup != nullptr; }));
    const std::string cache = IO::PathsManager::Combine(IO::PathsManager::TemporaryDataPath(), "CrossPromotion");
    // Pictures are stored in the CrossPromotion folder, and the icon must not end up in the folder
    // above it.
    EXPECT_TRUE(IO::FileUtils::ExistsFile(IO::FileUtils::Combine(cache, "banner_islands.png")));
    EXPECT_FALSE(IO::FileUtils::ExistsFile(IO::FileUtils::Combine(IO::PathsManager::TemporaryDataPath(), "icon.png")));

    // Cleared so that a popup from the second run can be told from the first one. With the server
    // stopped, pictures can come only from the cache.
    popup = nullptr;
    server.Stop();
    StartRun();
    // Every picture comes from the cache during the start, yet a day has not passed since the last popup.
    EXPECT_TRUE(manager->AreAssetsReady());
    EXPECT_EQ(popup, nullptr);
    // A direct request is not held back by the day's wait. The popup is created within the call,
    // so no frames are run before the check.
    manager->TryOpenPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(manager->IsAutoOpened());
}

} // namespace

namespace {

TEST_F(CrossPromotionScreensTest, TheIconOpensThePopupWithTheMarginsOfTheFirstPopupWhateverTheScreen) {
    ASSERT_TRUE(RunUntilReally([&] { return popup != nullptr; }));
    EXPECT_EQ(popup->MinHorizontalMargin(), 135);

    const Ref<BaseCrossPromoButtonController> icon = BaseCrossPromoButtonController::Create(
        manager, Resources::Load<VelderEntity>("CrossPromotion/CrossPromoIcon"), stack->GetTransform(), false);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(Sent("cross.icon_impressed"));
    // The screen changes after the first popup has opened. Margins worked out anew would be 47 and
    // 23, as in the 3:2 test, and not 135 and 60.
    Screen::SetResolution(960, 640);
    icon->OnPressButton();
    EXPECT_TRUE(Sent("cross.icon_clicked"));
    EXPECT_FALSE(manager->IsAutoOpened());
    // The first popup, on a wide screen, set the margins for every popup after it, a 3:2 screen's included.
    EXPECT_EQ(popup->MinHorizontalMargin(), 135);
    EXPECT_EQ(popup->MinVerticalMargin(), 60);
    EXPECT_EQ(BaseCrossPromoPopupController::_iphone4HorizontalMargin, 135);
}

} // namespace

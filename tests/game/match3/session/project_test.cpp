/*
 * Checks the range of the colour seed that a spawned Project draws and the store links it builds
 * for each platform. The link test edits the global application settings in place and restores
 * them from a copy.
 */
#include "../board_fixture.h"

#include "engine/core/application.h"
#include "game/match3/session/project.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

class ProjectTest : public Testing::BoardTest {};

} // namespace

TEST_F(ProjectTest, EachBoardSceneDrawsAColourSeed) {
    // The seed is drawn anew on each spawn, so one pass would prove little; both bounds are
    // inclusive.
    for (int i = 0; i < 20; ++i) {
        Spawn("{ Project: ~ }");
        EXPECT_GE(Project::randomSeed, 9);
        EXPECT_LE(Project::randomSeed, 998);
    }
}

TEST_F(ProjectTest, TheStoreLinksNameThisGameOnItsOwnPlatformsStoreAndTheWebElsewhere) {
    const Ref<Project> project = Spawn("{ Project: { iosAppID: \"4242\" } }")->GetComponent<Project>();
    ApplicationSettings& application = Application::Settings();
    // This is a copy by value, whereas application refers to the live settings.
    const ApplicationSettings kept = application;
    struct Case {
        RuntimePlatform platform;
        std::string store;
        std::string internal;
    };
    const std::string web = project->StoreAppLink();
    application.platform = RuntimePlatform::Desktop;
    // The desktop link doubles as the expected value for platforms without a store page of their
    // own here.
    const std::string fallback = project->StoreAppLink();
    EXPECT_TRUE(fallback.starts_with("https://")) << fallback;
    for (const Case& c : {Case{RuntimePlatform::Android, "https://play.google.com/store/apps/details?id=com.zarn.test",
                               "market://details?id=com.zarn.test"},
                          Case{RuntimePlatform::IPhonePlayer, fallback, "itms-apps://itunes.apple.com/app/id4242"},
                          Case{RuntimePlatform::TvOS, fallback, fallback}}) {
        application.platform = c.platform;
        application.identifier = "com.zarn.test";
        EXPECT_EQ(project->StoreAppLink(), c.store);
        EXPECT_EQ(project->InternalAppLink(), c.internal);
    }
    application = kept;
    EXPECT_EQ(project->StoreAppLink(), web);
}

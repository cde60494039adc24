/*
 * Plays short matches on a TinySceneHost and checks what the players end up seeing: smooth
 * falling, late joining, view recycling, reconnecting and prediction under delay. A test sets up
 * its scene through the host, moves time on with Run or Frame, and compares the server's objects
 * with a player's objects and views. Two tests leave the host out and install the multiplayer
 * bindings into a bare container, to look at the client controller alone. The last one runs the
 * hosting program and compares its printed lines.
 */
#include "engine/core/application.h"
#include "engine/scene/transform.h"
#include "framework/backend/crash/i_crash_reporter.h"
#include "framework/collections/pooling/velder_object_pool.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/multiplayer/behaviours/network_behaviour_container_coders.h"
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/installer/multiplayer_installer.h"
#include "framework/multiplayer/match/tiny_scene_host.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"
#include "framework/network/local/local_network.h"
#include "framework/network/simulated/local_network_installer.h"
#include "support/engine_test.h"
#include "support/program_output.h"

using namespace Tessaro::Multiplayer;
using Velder::Make;
using Velder::Ref;

namespace Testing {
namespace {

class SceneMatch : public EngineTest {
protected:
    SceneMatch() { UseAssets("framework/multiplayer/assets"); }
    // Disposing here also covers a test that leaves early at a failed ASSERT, which would skip a
    // call at its end.
    ~SceneMatch() override {
        if (_host) {
            _host->Dispose();
        }
    }

    /// A container whose clients connect through the process itself.
    static Ref<Tessaro::Dependency::DependencyContainer> LocalContainer() {
        // The server factory is bound as one instance, so whatever is resolved from this container
        // meets at the same in-process server.
        const auto container = Make<Tessaro::Dependency::DependencyContainer>();
        container->Bind<Tessaro::Network::LocalNetworkServerFactory>().ToInstance(
            Make<Tessaro::Network::LocalNetworkServerFactory>());
        // The resolver's type is deduced, so Resolve is a dependent name and needs the template
        // keyword. Going through the resolver picks up the factory bound just above instead of
        // capturing it.
        container->Bind<Tessaro::Network::INetworkClientFactory>().ToMethod([](auto& resolver) {
            return Make<Tessaro::Network::LocalNetworkClientFactory>(
                resolver.template Resolve<Tessaro::Network::LocalNetworkServerFactory>());
        });
        return container;
    }

    // The fixture keeps a reference so that its destructor can dispose the host. It remembers one
    // host only, so a test should call this once.
    Ref<TinySceneHost> Host(std::string installers = "Installers/TinySceneMatch") {
        _host = Make<TinySceneHost>(std::move(installers));
        return _host;
    }

    Ref<TinySceneHost> _host;
};

/// Keeps the messages of the failures reported to it.
class ReportRecorder final : public Velder::Object, public Tessaro::Crash::ICrashReporter {
public:
    void ForceCrash() override {}
    bool ErrorLogActive() const override { return false; }
    void SetErrorLogActive(bool) override {}
    bool ExceptionLogActive() const override { return false; }
    void SetExceptionLogActive(bool) override {}
    bool WasEnabled() const override { return true; }
    bool IsEnabled() const override { return true; }
    void Enable() override {}
    void Disable() override {}
    void ClearUniqueExceptions() override {}
    // There is nothing to send, so the callback runs at once and whoever waits for it is not held
    // up.
    void SendCrashesBeforeLogin(Velder::Callback<> callback) override { callback(); }
    // Copies the message, since the exception is passed by reference and need not outlive the
    // call.
    void ReportHandledException(const std::exception& exception) override { reports.emplace_back(exception.what()); }
    void Dispose() override {}

    std::vector<std::string> reports;
};

} // namespace

TEST_F(SceneMatch, AFallingBodyOnTheServerIsAViewThatMovesSmoothlyOnEveryFrame) {
    const auto host = Host();
    const auto player = host->Join();
    const auto ball = host->DropBall({1, 30, 0});
    host->Run(0.3f);
    const auto view = player->ViewOf(ball->Id);
    ASSERT_TRUE(view);
    // A ball's interpolator is registered to hide the view until the second server transform, so
    // an active body shows that at least two have arrived.
    EXPECT_TRUE(view->GetTransform()->Child(0)->Entity()->IsActiveSelf());

    float last = view->GetTransform()->Position().y;
    float lastOnServer = ball->Transform->Position.Y;
    float largestStep = 0;
    // Starts above any step a ball could make, so the first frame replaces it. A frame without
    // movement would bring it to 0 and a rise would make it negative, and both fail the check
    // after the loop.
    float smallestStep = 1000;
    float largestServerStep = 0;
    for (int frame = 0; frame < 40; ++frame) {
        host->Frame();
        const float height = view->GetTransform()->Position().y;
        largestStep = std::max(largestStep, last - height);
        smallestStep = std::min(smallestStep, last - height);
        // The server's largest fall in one frame is the yardstick for the view: if it were 0.4
        // units, the view might move by less than 0.6 in a frame.
        largestServerStep = std::max(largestServerStep, lastOnServer - ball->Transform->Position.Y);
        last = height;
        lastOnServer = ball->Transform->Position.Y;
        // It trails the body by about one update's worth of falling.
        EXPECT_NEAR(height, ball->Transform->Position.Y, 1) << frame;
    }
    // It moves down on every frame, between updates as well, and never by the jump of a whole update.
    EXPECT_GT(smallestStep, 0);
    EXPECT_LT(largestStep, 1.5f * largestServerStep);
    EXPECT_LT(last, 29);
    // The ball fell straight down from x = 1, so the comparison is exact: interpolation must not
    // add any sideways drift.
    EXPECT_EQ(view->GetTransform()->Position().x, 1);
}

TEST_F(SceneMatch, ALateJoinerSeesTheSameSceneAndADestroyedObjectsViewIsRecycled) {
    const auto host = Host();
    const auto early = host->Join();
    host->LayGround();
    const auto ball = host->DropBall({0, 3, 0});
    const auto crate = host->PlaceCrate({4, 0.5f, 0});
    host->Run(3);
    EXPECT_TRUE(host->SeesTheServersScene(*early));

    const auto late = host->Join();
    host->Run(0.2f);
    EXPECT_TRUE(late->Controller->Equals(host->Server->Scene()));
    EXPECT_TRUE(host->SeesTheServersScene(*late));
    // The views are fetched before the ball is destroyed, because ViewOf finds a view through its
    // object and gives null once that is gone.
    const auto lateView = late->ViewOf(ball->Id);
    const auto earlyView = early->ViewOf(ball->Id);
    ASSERT_TRUE(lateView && earlyView && late->ViewOf(crate->Id));
    // The ball has had more than three seconds to fall 3 units, so it lies still and the two views
    // can be compared although one player joined much later.
    EXPECT_NEAR(lateView->GetTransform()->Position().y, earlyView->GetTransform()->Position().y, 0.1f);

    host->Server->Destroy(ball->Id);
    host->Run(0.2f);
    for (const auto& [player, view] : {std::pair{early, earlyView}, std::pair{late, lateView}}) {
        EXPECT_EQ(player->Controller->Scene()->FindObject(ball->Id), nullptr);
        EXPECT_EQ(player->ViewOf(ball->Id), nullptr);
        EXPECT_TRUE(Tessaro::Pooling::VelderObjectPool::IsInPoolAndInactive(view));
    }
    // The next ball's view comes from the pool.
    const auto next = host->DropBall({0, 3, 0});
    host->Run(0.2f);
    // Both players draw on the host's one view pool, so either of the two recycled views may come
    // back to the early player.
    EXPECT_TRUE(early->ViewOf(next->Id) == earlyView || early->ViewOf(next->Id) == lateView);
    EXPECT_TRUE(host->AllSeeTheServersScene());
}

TEST_F(SceneMatch, AfterAReconnectEveryObjectIsShownByOneViewAgain) {
    const auto host = Host();
    const auto player = host->Join();
    // The crate is the scene's only object and there is one player, so the count of one view below
    // leaves no room for a leftover.
    const auto crate = host->PlaceCrate({2, 0.5f, 0});
    host->Run(0.3f);
    ASSERT_TRUE(player->ViewOf(crate->Id));

    // The transport reconnects without another Join, so the behaviours registered there have to
    // serve the new scene as well.
    player->Controller->Client()->Disconnect();
    player->Controller->Client()->Connect();
    host->Run(0.3f);
    ASSERT_TRUE(player->ViewOf(crate->Id));
    // The views of the scene the player had before are recycled, not left standing beside the new ones.
    EXPECT_EQ(Velder::FindObjectsOfType<NetworkVelderBehaviour>().size(), 1u);
    EXPECT_TRUE(host->SeesTheServersScene(*player));
}

TEST_F(SceneMatch, UnderDelayAPredictedActionShowsAtOnceAndIsAppliedOnceOnTheServer) {
    const auto host = Host("Installers/TinySlowSceneMatch");
    const auto player = host->Join();
    const auto crate = host->PlaceCrate({0, 0.5f, 0});
    host->Run(1);
    const auto onPlayer = player->Controller->Scene()->FindObject(crate->Id);
    ASSERT_TRUE(onPlayer);

    player->Controller->ApplyAction(Make<Nudge>(crate->Id, 1));
    // No frame has run since ApplyAction, so the prediction must have changed the player's scene
    // within that call.
    EXPECT_EQ(onPlayer->Transform->Position.X, 1);
    host->Frame();
    EXPECT_EQ(player->ViewOf(crate->Id)->GetTransform()->Position().x, 1);
    host->Run(0.15f);
    // The server has not heard of it yet, and the player still shows it.
    EXPECT_EQ(host->ServerRules->Applied, 0);
    EXPECT_EQ(crate->Transform->Position.X, 0);
    EXPECT_EQ(onPlayer->Transform->Position.X, 1);

    host->Run(1);
    EXPECT_EQ(host->ServerRules->Applied, 1);
    EXPECT_EQ(crate->Transform->Position.X, 1);
    // The crate is looked up by id again, as the scene may by now hold another object for it than
    // onPlayer. Replaying the nudge on a server state that already contains it would give 2
    // instead of 1.
    EXPECT_EQ(player->Controller->Scene()->FindObject(crate->Id)->Transform->Position.X, 1);
    EXPECT_EQ(player->ViewOf(crate->Id)->GetTransform()->Position().x, 1);
}

TEST_F(SceneMatch, TheInstallerGivesOneClientControllerUnderBothTypesAndAServerWithItsOwnClock) {
    const auto host = Host();
    // From the installer asset; the host binds no clock.
    EXPECT_EQ(host->Server->BufferSize, 4);
    ASSERT_TRUE(host->Server->GameTime());
    const float before = host->Server->GameTime()->Time();
    host->Run(0.5f);
    // Run moves in whole frames and can go slightly past the half second, hence the tolerance.
    EXPECT_NEAR(host->Server->GameTime()->Time() - before, 0.5f, 0.02f);
    const auto player = host->Join();
    // Resolving the base type and the view type must lead to the same object; two controllers
    // would each keep a scene of their own.
    EXPECT_EQ(player->Container->Resolve<NetworkClientSceneController>(), player->Controller);
    EXPECT_EQ(player->Controller->Context(), player->Container->Resolve<NetworkSceneContext>());
    EXPECT_NE(player->Controller->Context(), host->Server->Context());
    // The physics world bound for the server's side steps with its scene.
    EXPECT_TRUE(host->Server->Scene()->GetBehaviour<NetworkPhysicsWorld>());
}

TEST_F(SceneMatch, ClientSceneBehavioursJoinEveryNewClientScene) {
    const auto container = LocalContainer();
    const auto world = Make<NetworkPhysicsWorld>();
    container->Bind<INetworkSceneBehaviour>(MultiplayerInstaller::ClientTag).ToInstance(world);
    container->Install(Make<MultiplayerInstaller>());
    const auto ctrl = container->Resolve<VelderNetworkClientSceneController>();
    // Only a restart creates the scene, so code that reads Scene() earlier has to allow for null,
    // as ScenePlayer::ViewOf does.
    EXPECT_EQ(ctrl->Scene(), nullptr);
    // The second round matters most: the first scene is replaced, and the same world instance must
    // be found in its successor.
    for (int restart = 0; restart < 2; ++restart) {
        ctrl->Restart(ctrl->Client());
        EXPECT_EQ(ctrl->Scene()->GetBehaviour<NetworkPhysicsWorld>(), world);
    }
    ctrl->Dispose();
    container->Dispose();
}

TEST_F(SceneMatch, AClientSceneThatCannotBeReadIsReportedToTheCrashReporter) {
    const auto container = LocalContainer();
    const auto reporter = Make<ReportRecorder>();
    container->Bind<Tessaro::Crash::ICrashReporter>().ToInstance(reporter);
    container->Install(Make<MultiplayerInstaller>());
    const auto ctrl = container->Resolve<VelderNetworkClientSceneController>();
    // Raising the event by hand tests the path from controller to reporter without having to
    // produce unreadable scene data.
    ctrl->HandleException.Raise(BehaviourParseException(7, nullptr));
    EXPECT_EQ(reporter->reports, std::vector<std::string>{"Failed parsing the behaviour with code: 7"});
    ctrl->Dispose();
    container->Dispose();
}

TEST_F(SceneMatch, TheHostingProgramSeatsLatePlayersInTheSameScene) {
    const std::string program = Velder::Application::InstallDirectory() + "/bin/multiplayer-scene-host";
    // Two players join at first and each nudges the crate by 1, which gives 2.00 and two nudges;
    // the third joins afterwards. Ground, crate and two balls make four objects, and destroying
    // one ball leaves three.
    EXPECT_EQ(RunCommand(program + " --players 3").printed,
              "player 1 objects 3 same yes\nplayer 2 objects 3 same yes\nplayer 3 objects 3 same yes\n"
              "crate 2.00 nudges 2\n");
    // Without --players the program seats two, and the second joins after the nudges, so a single
    // nudge moves the crate to 1.00.
    EXPECT_EQ(RunCommand(program + " --slow").printed,
              "player 1 objects 3 same yes\nplayer 2 objects 3 same yes\ncrate 1.00 nudges 1\n");
}

} // namespace Testing

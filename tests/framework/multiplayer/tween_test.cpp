/*
 * Moves one networked object with tweens and reads back its position after a known amount of
 * simulated time. The fixture starts the server, spawns the object at (0, 1, 0) and ticks the
 * controller once, so each test body begins with the object in the scene. Time advances only
 * through controller updates of a quarter second, which makes the expected positions exact enough
 * to compute by hand.
 */
#include "framework/multiplayer/controllers/network_server_scene_controller.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/tween/tween_network_behaviour.h"
#include "framework/network/local/local_network.h"
#include "multiplayer_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Host::JVector;
using Velder::Make;
using Velder::Ref;

namespace {

// Takes elapsed time, start value, total change and duration. With t=1, b=4, c=2, d=2 it gives 2 *
// 0.25 + 4 = 4.5. The duration must not be zero.
float EaseInQuad(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}

class TweenTest : public ContextTest {
protected:
    TweenTest() {
        Server->Start();
        Go = Ctrl->Instantiate(1, Make<Transform>(JVector{0, 1, 0}), false, 0);
        Ctrl->Update(0.25f);
    }
    ~TweenTest() override {
        Ctrl->Dispose();
        Server->Dispose();
    }

    void Run(float seconds) {
        // The small slack keeps rounding from adding an extra tick: Run(1) makes four updates and
        // Run(0.5f) two.
        for (float elapsed = 0; elapsed < seconds - 1e-4f; elapsed += 0.25f) {
            Ctrl->Update(0.25f);
        }
    }

    Ref<Tessaro::Network::LocalNetworkServer> Server =
        Make<Tessaro::Network::LocalNetworkServerFactory>()->CreateTyped();
    // Must stay below Server, since members are initialized in declaration order and this one is
    // built from it.
    Ref<NetworkServerSceneController> Ctrl = Make<NetworkServerSceneController>(Server, Context);
    Ref<NetworkVelderEntity> Go;
};

} // namespace

TEST_F(TweenTest, ALinearMoveGoesOnPastItsDestination) {
    TweenNetworkVelderEntityExtensions::Tween(*Ctrl, Go->Id, {10, 1, 0}, 2);
    Run(1);
    EXPECT_NEAR(Go->Transform->Position.X, 5, 1e-4);
    EXPECT_EQ(Go->Transform->Position.Y, 1);
    Run(2);
    // Three seconds into a two-second move is 1.5 times the distance, so X is 15. The curve is not
    // clamped and the behaviour stays on the object.
    EXPECT_NEAR(Go->Transform->Position.X, 15, 1e-4);
    EXPECT_TRUE(Go->GetBehaviour<TweenNetworkBehaviour>());
}

TEST_F(TweenTest, TheMoveStartsWhereTheObjectStandsWhenItStartsAndFollowsItsCurve) {
    Go->Transform->Position = {2, 0, 0};
    TweenNetworkVelderEntityExtensions::Tween(*Ctrl, Go->Id, {6, 0, 4}, 2, &EaseInQuad);
    // Moved after the tween was added but before any tick. The start is read at the first tick, so
    // X travels from 4 to 6, not from 2 to 6.
    Go->Transform->Position = {4, 0, 0};
    Run(1);
    // A quarter of the way along the quadratic curve from where it stood at the start.
    EXPECT_NEAR(Go->Transform->Position.X, 4.5f, 1e-4);
    EXPECT_NEAR(Go->Transform->Position.Z, 1, 1e-4);

    const auto clone = Go->GetBehaviour<TweenNetworkBehaviour>()->Clone().As<TweenNetworkBehaviour>();
    EXPECT_EQ(clone->Destination(), (JVector{6, 0, 4}));
    // The clone carries the progress too: one of the two seconds has elapsed.
    EXPECT_EQ(clone->Time(), 1);
}

TEST_F(TweenTest, AnUnknownIdAddsNothingAndTheLaterOfTwoMovesWins) {
    EXPECT_NO_THROW(TweenNetworkVelderEntityExtensions::Tween(*Ctrl, 99, {1, 0, 0}, 1));
    TweenNetworkVelderEntityExtensions::Tween(*Ctrl, Go->Id, {10, 0, 0}, 1);
    TweenNetworkVelderEntityExtensions::Tween(*Ctrl, Go->Id, {-10, 0, 0}, 1);
    std::vector<Ref<TweenNetworkBehaviour>> tweens;
    Go->Behaviours()->GetAll(tweens);
    EXPECT_EQ(tweens.size(), 2u);
    Run(0.5f);
    // Halfway from 0 to -10. The second move therefore also began at 0, not at a position the
    // first had already written.
    EXPECT_NEAR(Go->Transform->Position.X, -5, 1e-4);
    EXPECT_NEAR(Go->Transform->Position.Y, 0.5f, 1e-4);
}

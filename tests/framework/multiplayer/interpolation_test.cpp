/*
 * Feeds server transforms by hand to the interpolator of one viewed object and checks where the
 * object goes. OnServerTransform sets the speed, the direction and, in some cases, the position,
 * while Update moves and turns the object by the time passed, so the tests alternate the two. They
 * also cover the hidden view, the global switch, an object without a view and cloning.
 */
#include "engine/scene/transform.h"
#include "framework/multiplayer/interpolation/constant_speed_network_interpolate.h"
#include "framework/simulation/physics/physics_value_extensions.h"
#include "view_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Host::JVector;
using Velder::Make;
using Velder::Ref;

namespace {

constexpr float Period = 0.07f;

class InterpolationTest : public ViewTest {
protected:
    // The switch is shared by the whole process, so it is turned on again here in case a test
    // leaves it off.
    ~InterpolationTest() override { InterpolationSettings::Enable = true; }

    /// An object that moves towards its server transforms, jumping beyond 5 units.
    Ref<ConstantSpeedNetworkInterpolate> Interpolated(bool hide = false, double rotationRate = 0) {
        Go = MakeViewedObject(2);
        const auto interpolate =
            Go->AddBehaviour(Make<ConstantSpeedNetworkInterpolate>()->Init(nullptr, 5, hide, rotationRate));
        // Adding a behaviour is not enough: it takes up its work with the object here, which is
        // also where a missing view is noticed.
        Go->UpdatePendingLogic();
        return interpolate;
    }

    static Ref<Transform> At(JVector position) { return Make<Transform>(position); }

    JVector Position() const { return Go->Transform->Position; }

    Ref<NetworkVelderEntity> Go;
};

} // namespace

TEST_F(InterpolationTest, TheObjectTravelsAtTheServersSpeedAndDoesNotStopAtItsPosition) {
    const auto interpolate = Interpolated();
    interpolate->OnServerTransform(At({0, 0, 0}), Period);
    interpolate->OnServerTransform(At({0.7f, 0, 0}), Period);
    // 0.7 units within a period of 0.07 s make 10 units per second.
    EXPECT_NEAR(interpolate->ServerSpeed(), 10, 1e-4);
    EXPECT_EQ(interpolate->Direction(), (JVector{1, 0, 0}));
    // The second transform sets only speed and direction; moving is left to Update.
    EXPECT_EQ(Position(), (JVector{0, 0, 0}));

    interpolate->Update(0.02f);
    interpolate->Update(0.015f);
    // 0.035 s at 10 units per second.
    EXPECT_NEAR(Position().X, 0.35f, 1e-4);
    for (int frame = 0; frame < 5; ++frame) {
        interpolate->Update(0.02f);
    }
    // Five more frames add 0.1 s and so 1 unit, which takes the object well past the server's 0.7.
    // It keeps going until a new transform tells it otherwise.
    EXPECT_NEAR(Position().X, 1.35f, 1e-4);
    EXPECT_EQ(interpolate->ServerPosition(), (JVector{0.7f, 0, 0}));
}

TEST_F(InterpolationTest, TheFirstTransformAFarOneAndAPeriodOfZeroPlaceTheObject) {
    const auto interpolate = Interpolated();
    interpolate->OnServerTransform(At({1, 0, 1}), Period);
    EXPECT_EQ(Position(), (JVector{1, 0, 1}));

    // Height does not count towards the distance.
    interpolate->OnServerTransform(At({1, 9, 1}), Period);
    // The server is 9 units above, more than the jump distance of 5, but the object stays because
    // only X and Z are measured.
    EXPECT_EQ(Position(), (JVector{1, 0, 1}));
    // Height does count for the speed: 9 units in 0.07 s are about 129 per second.
    EXPECT_GT(interpolate->ServerSpeed(), 100);

    // From x = 1 to 7.5 is 6.5 units, beyond the limit of 5, so the object is placed, height
    // included, and the speed falls to zero.
    interpolate->OnServerTransform(At({7.5f, 9, 1}), Period);
    EXPECT_EQ(Position(), (JVector{7.5f, 9, 1}));
    EXPECT_EQ(interpolate->ServerSpeed(), 0);

    // Half a unit would normally be travelled, but a period of zero allows no speed to be worked
    // out, so the object is placed and the next Update leaves it there.
    interpolate->OnServerTransform(At({8, 9, 1}), 0);
    EXPECT_EQ(Position(), (JVector{8, 9, 1}));
    interpolate->Update(0.1f);
    EXPECT_EQ(Position(), (JVector{8, 9, 1}));
}

TEST_F(InterpolationTest, AnObjectFarBehindStartsAgainFromThePreviousServerPosition) {
    const auto interpolate = Interpolated();
    interpolate->OnServerTransform(At({0, 0, 0}), Period);
    // Now 3 units behind the server's previous position and 3.7 behind the coming one. That is
    // under the jump distance, so the object goes back to the previous position, 0, and not to
    // 0.7.
    Go->Transform->Position = {-3, 0, 0};
    interpolate->OnServerTransform(At({0.7f, 0, 0}), Period);
    EXPECT_EQ(Position(), (JVector{0, 0, 0}));
    EXPECT_EQ(interpolate->Direction(), (JVector{1, 0, 0}));

    // This time it is 1.7 units behind the previous position and 2.4 behind the new one, which is
    // close enough to carry on from where it is.
    Go->Transform->Position = {-1, 0, 0};
    interpolate->OnServerTransform(At({1.4f, 0, 0}), Period);
    EXPECT_EQ(Position(), (JVector{-1, 0, 0}));
}

TEST_F(InterpolationTest, RotationTurnsTowardsTheServerAndScaleIsTakenAtOnce) {
    const auto interpolate = Interpolated();
    const auto turned = Make<Transform>(JVector{}, PhysicsValues::CreateFromYawPitchRoll(1.2f, 0, 0), JVector{2, 2, 2});
    interpolate->OnServerTransform(turned, Period);
    EXPECT_EQ(Go->Transform->Scale, (JVector{2, 2, 2}));
    // Unlike scale, rotation waits for Update.
    EXPECT_EQ(Go->Transform->Rotation, Host::JQuaternion{});

    interpolate->Update(0.02f);
    const float halfwayY = Go->Transform->Rotation.Y;
    EXPECT_GT(halfwayY, 0);
    EXPECT_LT(halfwayY, turned->Rotation.Y);

    // 13 per second over 0.1 s is more than the whole way.
    interpolate->Update(0.1f);
    EXPECT_NEAR(Go->Transform->Rotation.Y, turned->Rotation.Y, 1e-5);
    EXPECT_NEAR(Go->Transform->Rotation.W, turned->Rotation.W, 1e-5);
    // Staying on the server's rotation is no turn at all.
    interpolate->Update(0.02f);
    // Equal rotations have no angle between them, and dividing by that angle would give NaN, which
    // would then spread to later turns.
    EXPECT_FALSE(std::isnan(Go->Transform->Rotation.W));
    EXPECT_NEAR(Go->Transform->Rotation.Y, turned->Rotation.Y, 1e-5);
}

TEST_F(InterpolationTest, AHiddenViewShowsFromTheSecondServerTransform) {
    const auto interpolate = Interpolated(true);
    const auto view = Go->GetBehaviour<VelderViewBehaviour>()->View();
    ASSERT_TRUE(view);
    const auto body = view->GetTransform()->Child(0)->Entity();
    EXPECT_FALSE(body->IsActiveSelf());
    interpolate->OnServerTransform(At({0, 0, 0}), Period);
    EXPECT_FALSE(body->IsActiveSelf());
    // With a second transform there is movement to show, so both children of the view become
    // active.
    interpolate->OnServerTransform(At({0.1f, 0, 0}), Period);
    EXPECT_TRUE(body->IsActiveSelf());
    EXPECT_TRUE(view->GetTransform()->Child(1)->Entity()->IsActiveSelf());
}

TEST_F(InterpolationTest, TurningTheGlobalSwitchOffStopsInterpolatorsForGood) {
    const auto interpolate = Interpolated();
    interpolate->OnServerTransform(At({0, 0, 0}), Period);
    interpolate->OnServerTransform(At({0.7f, 0, 0}), Period);
    InterpolationSettings::Enable = false;
    // Seeing the switch off during an update disables this interpolator itself, so turning the
    // switch on again does not revive it. Otherwise the next update would have moved the object by
    // 0.5.
    interpolate->Update(0.05f);
    InterpolationSettings::Enable = true;
    interpolate->Update(0.05f);
    EXPECT_FALSE(interpolate->Enable());
    EXPECT_EQ(Position(), (JVector{0, 0, 0}));
    // A disabled interpolator still takes server transforms, but places the object on them
    // directly.
    interpolate->OnServerTransform(At({1.4f, 0, 0}), Period);
    EXPECT_EQ(Position(), (JVector{1.4f, 0, 0}));
}

TEST_F(InterpolationTest, AnInterpolatedObjectNeedsAView) {
    // Built by hand without a view behaviour, unlike the objects from MakeViewedObject.
    const auto go = Context->Pool()->Get<NetworkVelderEntity>()->Init(Context, 3, false, nullptr, 1, false, 0);
    go->AddBehaviour(Make<ConstantSpeedNetworkInterpolate>()->Init(nullptr, 5, false, 0));
    EXPECT_THROW(go->UpdatePendingLogic(), Velder::InvalidOperationException);
}

TEST_F(InterpolationTest, AClonesCountStartsAgainWithItsOwner) {
    const auto interpolate = Interpolated(true, 4);
    interpolate->OnServerTransform(At({0, 0, 0}), Period);
    const auto clone = interpolate->Clone().As<ConstantSpeedNetworkInterpolate>();
    EXPECT_EQ(clone->IterationCount(), 0);
    EXPECT_EQ(clone->VelderEntity(), nullptr);
    const auto other = MakeViewedObject(4, {3, 0, 0});
    other->AddBehaviour(clone);
    other->UpdatePendingLogic();
    // Half a unit from the owner's x of 3 is far below the jump distance, so only a count that
    // began anew can place the object here.
    clone->OnServerTransform(At({3.5f, 0, 0}), Period);
    // The first transform after a new owner places it.
    EXPECT_EQ(other->Transform->Position, (JVector{3.5f, 0, 0}));
    // Had the original's one transform been carried over, this would be the second and the view
    // would show.
    EXPECT_FALSE(
        other->GetBehaviour<VelderViewBehaviour>()->View()->GetTransform()->Child(0)->Entity()->IsActiveSelf());
}

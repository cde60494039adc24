/*
 * Checks how the HUD's resource counters show their amounts and how pictures fly to and from them.
 * The first group drives one counter from an inline scene: the true amount is set at once, while
 * the figure shown follows over time and differs from it by the debt outstanding. Later tests use
 * the top bar's own template, throw stars and coins, and find the flying copies by name among
 * their siblings. Time moves on through RunFrames and RunSeconds, so the tests of motion run them
 * between a change and reading its effect.
 */
#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/hud/particles/resource_particle_animation.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/lives_player_view.h"
#include "game/meta/hud/resources/player_resource_view.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "support/engine_test.h"

#include <cmath>

using namespace Velder;

namespace {

// One counter at 100, green behind and red when spending, with handles to the parts that the tests
// read. The rule behind the debt tests is that the figure settles at the amount less the debt: 110
// with 10 owed shows 100.
class ResourceCounterTest : public Testing::EngineTest {
protected:
    ResourceCounterTest() {
        const Ref<VelderEntity> root = Spawn(R"(
Canvas: {}
children:
  Counter:
    PlayerResourceView: { _icon: Icon, _amountLabel: Amount, _background: Back, _spendBackgroundColor: "#ff0000" }
    children:
      Back: { Image: { color: "#00ff00" } }
      Icon: { Image: {} }
      Amount: { Label: {} }
)");
        view = root->GetTransform()->Find("Counter")->GetComponent<PlayerResourceView>();
        label = root->GetTransform()->Find("Counter/Amount")->GetComponent<Label>();
        background = root->GetTransform()->Find("Counter/Back")->GetComponent<Image>();
        icon = root->GetTransform()->Find("Counter/Icon");
        // Sets the starting figure without counting up to it, so that a test's own SetAmount is
        // the first animated change.
        view->SetAmountImmediate(100);
        RunFrames(1);
    }

    std::string Shown() const { return label->Text(); }

    Ref<PlayerResourceView> view;
    Ref<Label> label;
    Ref<Image> background;
    Ref<Transform> icon;
};

TEST_F(ResourceCounterTest, ARiseCountsUpOverItsLengthAndPulsesWithoutAFlash) {
    view->SetAmount(103);
    // Three coins count for 3 x 4 / 30 = 0.4 s.
    RunSeconds(0.2f);
    // Halfway through, the figure is between its ends and shown as a whole number; the icon is
    // swollen by more than a tenth.
    EXPECT_EQ(Shown(), "101");
    EXPECT_GT(icon->LocalScale().x, 1.1f);
    EXPECT_EQ(background->GetColor(), Color::Green);
    RunSeconds(0.25f);
    EXPECT_EQ(Shown(), "103");
    RunSeconds(0.5f);
    // The pulse has to end at the icon's own size, or repeated rises would leave it larger each
    // time.
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1);
}

TEST_F(ResourceCounterTest, ADropCountsDownAndFlashesTheBackgroundUntilItSettles) {
    view->SetAmount(97);
    // The figure has arrived by now but the colour has not: it is still between red and green, so
    // it is held to bounds and not to an exact value.
    RunSeconds(0.45f);
    EXPECT_EQ(Shown(), "97");
    const Color flashing = background->GetColor();
    EXPECT_GT(flashing.r, 0.2f);
    EXPECT_LT(flashing.g, 0.9f);
    RunSeconds(1);
    EXPECT_EQ(background->GetColor(), Color::Green);
}

TEST_F(ResourceCounterTest, TheSameAmountAgainStartsNothing) {
    view->SetAmount(100);
    // Three coins already count for 0.4 s, so a change started by mistake would still be under way
    // at 0.3 s and be seen.
    RunSeconds(0.3f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1);
}

TEST_F(ResourceCounterTest, ADebtHoldsTheRewardBackUntilItsParticlesLandOrItLapses) {
    view->SetAmount(110);
    // Entered in the same frame as the new amount, before any counting shows. Amount() gives the
    // true 110 throughout, and only the label is held back.
    view->AddVisualDebt(10);
    RunSeconds(1.4f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(view->Amount(), 110);
    // Nothing landed within 1.5 s: the number counts to the true amount, over the length of the rise.
    RunSeconds(0.5f);
    EXPECT_NE(Shown(), "100");
    // At the rate given for three coins, ten would take 10 x 4 / 30 = 1.33 s; begun at 1.5 s, that
    // ends at 2.83 s, within the 2.9 s run by now.
    RunSeconds(1);
    EXPECT_EQ(Shown(), "110");
    // Its particles landing late add nothing to what is held.
    view->SubstractVisualDebt(4);
    view->SubstractVisualDebt(6);
    RunSeconds(0.5f);
    // The lapse has cleared the debt, so taking 4 and 6 off once more must not carry the figure on
    // to 120.
    EXPECT_EQ(Shown(), "110");
}

TEST_F(ResourceCounterTest, EachLandingParticleStepsTheNumberUp) {
    view->SetAmount(110);
    view->AddVisualDebt(10);
    RunSeconds(0.3f);
    // Of the 10 owed 4 land, leaving 110 - 6 = 104, and the other 6 bring it to 110. Both landings
    // come well before the 1.5 s lapse, so the steps are the particles' doing.
    view->SubstractVisualDebt(4);
    RunSeconds(0.25f);
    EXPECT_EQ(Shown(), "104");
    view->SubstractVisualDebt(6);
    RunSeconds(0.25f);
    EXPECT_EQ(Shown(), "110");
}

// Stars paid before they have flown stay on the counter until they are given back. A reward on its way to the same
// counter, whether its particles land or it lapses, must not give them back with it: the counter would count down while
// the stars still flew from it.
TEST_F(ResourceCounterTest, AFigureHeldForWhatWasPaidOutlastsARewardLandingOrLapsing) {
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "the reward lands" : "the reward lapses");
        view->SetAmountImmediate(100);
        // A negative debt holds the figure above the amount: 97 - (-3) = 100.
        view->AddVisualDebt(-3);
        view->SetAmount(97);
        RunSeconds(0.5f);
        EXPECT_EQ(Shown(), "100");
        view->SetAmount(102);
        // The two debts overlap and the figure stays put: 102 - 5 + 3 = 100.
        view->AddVisualDebt(5);
        RunSeconds(0.3f);
        if (lands) {
            view->SubstractVisualDebt(2);
            view->SubstractVisualDebt(3);
        }
        // The reward's debt is now 2.3 s old, past its lapse, and the held stars' 2.8 s old, yet
        // theirs must remain. Landed or lapsed, the counter shows 102 + 3 = 105.
        RunSeconds(2);
        EXPECT_EQ(Shown(), "105");
        // Giving the stars back takes off the same negative number that was added, and the counter
        // falls to the true 102.
        view->SubstractVisualDebt(-3);
        RunSeconds(1);
        EXPECT_EQ(Shown(), "102");
    }
}

// Eleven points make ten steps, so index 5 is the middle: x is 5, and the bulge there is the whole
// of the up vector, added for one side and taken away for the other.
TEST(ResourceArcTest, ElevenPointsBulgeMidwayToTheChosenSide) {
    using ResourceBarComponentUtils::GetPointsResourceParticleAnimation;
    const Vector3 start{0, 0, 0}, end{10, 0, 0}, up{0, 2, 0};
    for (const bool left : {false, true}) {
        const auto points = GetPointsResourceParticleAnimation(start, end, up, left);
        ASSERT_EQ(points.size(), 11u);
        EXPECT_EQ(points.front(), start);
        EXPECT_EQ(points.back(), end);
        EXPECT_NEAR(points[5].x, 5, 1e-5);
        EXPECT_NEAR(points[5].y, left ? -2 : 2, 1e-5);
    }
}

} // namespace

namespace {

class ResourceBarTemplateTest : public Testing::EngineTest {};

TEST_F(ResourceBarTemplateTest, TheTopBarHoldsACounterForEachResourceOfTheMap) {
    const Ref<ResourceTopBarComponent> prefab =
        Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent);
    ASSERT_TRUE(prefab);
    const Ref<ResourceTopBarComponent> bar = Instantiate(prefab);
    RunFrames(2);
    const Ref<HUDPlayerResources> resources = bar->HUDPlayerResources;
    ASSERT_TRUE(resources);
    EXPECT_TRUE(resources->GetResourceByKey("l").Is<LivesPlayerView>());
    for (const char* key : {"c", "s", "f"}) {
        EXPECT_TRUE(resources->GetResourceByKey(key)) << key;
        EXPECT_TRUE(resources->GetNodeForResource(key)) << key;
    }
    // A key without a counter gives an empty reference, which a caller can test for.
    EXPECT_FALSE(resources->GetResourceByKey("h"));
    EXPECT_TRUE(bar->CoinsResource && bar->StarsResource && bar->CoinRotating);
    bar->ShowOnlyGold();
    EXPECT_TRUE(resources->GetResourceByKey("c")->Entity()->IsActiveSelf());
    EXPECT_FALSE(resources->GetResourceByKey("s")->Entity()->IsActiveSelf());
}

// Without a flight there is no landing to call back from, so the callback has to run inside the
// call itself: the count is read without running a frame.
TEST_F(ResourceBarTemplateTest, SpendingWithoutAPictureToThrowPaysAtOnce) {
    const Ref<ResourceTopBarComponent> bar =
        Instantiate(Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent));
    RunFrames(1);
    int called = 0;
    const Object owner;
    const auto count = [&] { ++called; };
    // A key without a particle node, and a count of nothing to throw.
    bar->HUDPlayerResources->SpendResource("h", Vector3::Zero, {&owner, count}, 3);
    bar->HUDPlayerResources->SpendStar(Vector3::Zero, {&owner, count}, 0);
    EXPECT_EQ(called, 2);
}

// The three stars share one callback: none after 1 s, one by 3.5 s. The animation's component is
// gone from the entity by then, so throws do not pile up components.
TEST_F(ResourceBarTemplateTest, ThrownStarsCallBackOnceAfterTheLastHasLanded) {
    const Ref<ResourceTopBarComponent> bar =
        Instantiate(Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent));
    RunFrames(1);
    int called = 0;
    const Object owner;
    bar->HUDPlayerResources->SpendStar(Vector3{3, -2, 0}, {&owner, [&] { ++called; }}, 3);
    RunSeconds(1);
    EXPECT_EQ(called, 0);
    RunSeconds(2.5f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(bar->HUDPlayerResources->Entity()->GetComponent<ResourceParticleAnimation>());
}

TEST_F(ResourceBarTemplateTest, BoughtCoinsArcFromTheOfferToTheCounterWithoutSweepingPastIt) {
    const Ref<ResourceTopBarComponent> bar =
        Instantiate(Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent));
    RunFrames(1);
    const Vector3 counter = bar->CoinsResource->GetTransform()->Position();
    // The flying coins are copies put beside CoinRotating, so its parent is where to look for
    // them.
    const Ref<Transform> flights = bar->CoinRotating->GetTransform()->Parent();
    // An offer far to the right of the counter and one a little to its left, both well below it.
    for (const Vector3 offer : {counter + Vector3{6, -3.2f, 0}, counter + Vector3{-1.6f, -3.2f, 0}}) {
        SCOPED_TRACE(offer.x - counter.x);
        bar->HUDPlayerResources->ShowGoldParticles(offer);
        float left = offer.x;
        float right = offer.x;
        int seen = 0;
        for (int frame = 0; frame < 150; ++frame) {
            RunFrames(1);
            for (const Ref<Transform>& child : flights->Children()) {
                if (child != bar->CoinRotating->GetTransform() && child->Entity()->IsActiveSelf() &&
                    child->Entity()->Name() == bar->CoinRotating->Name() + "(Clone)") {
                    left = std::min(left, child->Position().x);
                    right = std::max(right, child->Position().x);
                    ++seen;
                }
            }
        }
        // Without this, a change of the copies' name would leave both extremes at the offer and
        // the bounds below would pass with nothing measured.
        EXPECT_GT(seen, 0);
        // For the offer 6 to the right, coins may go from 2.5 left of the counter to 6.5 right of
        // it; for the one 1.6 to the left, from 4.1 left to 0.5 right.
        EXPECT_GE(left, std::min(offer.x, counter.x) - 2.5f);
        EXPECT_LE(right, std::max(offer.x, counter.x) + 0.5f);
    }
}

TEST_F(ResourceBarTemplateTest, SpentStarsArcDownToWhatTheyPayForWithoutSweepingFarToTheSide) {
    const Ref<ResourceTopBarComponent> bar =
        Instantiate(Resources::Load<ResourceTopBarComponent>(ResourceBarComponentUtils::kResourceTopBarComponent));
    RunFrames(1);
    const Ref<Transform> counter = bar->StarsResource->GetTransform();
    const Vector3 from = counter->Position();
    // A building straight below the counter, and one below and to its right, as on an upright phone and across.
    for (const Vector3 building : {from + Vector3{0, -3, 0}, from + Vector3{2, -4, 0}}) {
        SCOPED_TRACE(building.x - from.x);
        int landed = 0;
        const Object owner;
        bar->HUDPlayerResources->SpendStar(building, {&owner, [&] { ++landed; }}, 2);
        float left = std::min(from.x, building.x);
        int seen = 0;
        for (int frame = 0; frame < 240; ++frame) {
            RunFrames(1);
            // The stars fly as copies of the counter's own entity, placed beside it, so its name
            // with the suffix tells them from the other children.
            for (const Ref<Transform>& child : counter->Parent()->Children()) {
                if (child->Entity()->IsActiveSelf() &&
                    child->Entity()->Name() == counter->Entity()->Name() + "(Clone)") {
                    left = std::min(left, child->Position().x);
                    ++seen;
                }
            }
        }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(landed, 1);
        // The arc still bends to the left, by a share of the way rather than the width of the screen.
        EXPECT_LT(left, std::min(from.x, building.x) - 0.1f);
        // Straight below, the way is 3 long and the arc may reach 0.75 to the left; for the
        // building at (2, -4) it is about 4.47 long, which allows about 1.12.
        EXPECT_GE(left, std::min(from.x, building.x) - 0.25f * Vector3::Distance(from, building));
    }
}

} // namespace

namespace {

// The order of the calls matters: false comes first, and the later true still gets the same
// template. Names are compared, so this does not tell whether both are one instance.
TEST_F(ResourceBarTemplateTest, TheFirstTopBarChosenServesTheWholeRun) {
    const auto first = ResourceBarComponentUtils::CreateResourceTopBar(false);
    const auto second = ResourceBarComponentUtils::CreateResourceTopBar(true);
    EXPECT_EQ(first->Name(), "ResourceTopBarComponent(Clone)");
    EXPECT_EQ(second->Name(), first->Name());
}

// The holder is off the origin and doubled in scale on purpose: a bar that kept a world place at
// the origin when parented would have the local position (-20, -5, 0) and the scale 0.5.
TEST_F(ResourceBarTemplateTest, ABarSitsAtItsParentsOriginOnItsParentsLayer) {
    const Ref<VelderEntity> holder = Spawn("layer: GUILevel3\nposition: [40, 10, 0]\nscale: 2");
    const auto bar = ResourceBarComponentUtils::CreateResourceBar(holder->GetTransform());
    EXPECT_EQ(bar->GetTransform()->LocalPosition(), Vector3::Zero);
    EXPECT_EQ(bar->GetTransform()->LocalScale(), Vector3::One);
    EXPECT_EQ(bar->Entity()->Layer(), holder->Layer());
    // Each entity has a layer of its own, so the icon is checked too: setting the bar's root alone
    // would not reach it.
    EXPECT_EQ(bar->GetTransform()->Find("Counter/Icon")->Entity()->Layer(), holder->Layer());
}

} // namespace

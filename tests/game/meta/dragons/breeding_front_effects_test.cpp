/*
 * Builds one canvas with an element panel and two portrait emitters, drives them by direct calls
 * and stepped time, and reads the outcome from child counts, positions and image alpha. Copies
 * appear under their parent during the call itself, while take-off, arrival and the removal of
 * portraits need later frames, so the runs between calls and checks are part of each test. Both
 * emitters copy the same template into the same Floating node. A test that counts there must
 * therefore reckon with the template and the start line, and with portraits left by an earlier
 * batch.
 */
#include "engine/core/debug.h"
#include "engine/render/material/material.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_elements_dragons.h"
#include "game/meta/dragons/breedingscreen/animations/breeding_portrait_particles.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/text/zarn_text_utils.h"
#include "support/engine_test.h"
#include "support/log_recorder.h"

#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// The breeding front's element panel and the floating portraits, without the screen around them.
class BreedingFrontEffectsTest : public Testing::EngineTest {
protected:
    BreedingFrontEffectsTest() {
        // The icons Fire, Water and Ice are there from the start, so the flight effect can be
        // tested without choosing a dragon first. Flyer serves both sides as the template of the
        // flying copy. Results stands at a height of 200, which gives the flights a target clearly
        // above the icons.
        root = Spawn(R"(
Canvas: {}
children:
  LeftElements:
    children:
      Fire: { Image: {} }
      Water: { Image: {} }
  RightElements:
    children:
      Ice: { Image: {} }
  Flyer: { active: false, Image: {} }
  ElementIcon: { active: false, Image: {} }
  LeftName: { Label: {}, ZarnTextPro: {} }
  LeftLevel: { Label: {}, ZarnTextPro: {} }
  RightName: { Label: {}, ZarnTextPro: {} }
  RightLevel: { Label: {}, ZarnTextPro: {} }
  Results:
    position: [0, 200, 0]
    TweenAnimation: { duration: 0.5, kind: Scale, to: [2, 2, 2] }
  Panel:
    BreedingElementsDragons:
      _maxTime: 0.5
      _leftElements: /LeftElements
      _leftDragonName: /LeftName
      _leftDragonLevel: /LeftLevel
      _rightDragonName: /RightName
      _rightDragonLevel: /RightLevel
      _elementPrefab: /ElementIcon
      _rightElements: /RightElements
      _leftFlyingPrefab: /Flyer
      _rightFlyingPrefab: /Flyer
      _containerResultsBouncing: /Results
  Floating:
    children:
      Portrait: { active: false, Image: {}, BreedingPortraitParticle: { _icon: ., _offsetMovement: [0, 50, 0] } }
      Line: { position: [0, 30, 0] }
  Particles:
    BreedingPortraitParticles:
      _particlePrefab: /Floating/Portrait
      _dummyPoint: /Floating/Line
      _offsetMax: 100
      _minDelayTime: 0
      _maxDelayTime: 0.1
      _minTimeParticle: 0.5
      _maxTimeParticle: 1
      _maxParticleToCreate: 3
  FourAtMost:
    BreedingPortraitParticles:
      _particlePrefab: /Floating/Portrait
      _dummyPoint: /Floating/Line
      _offsetMax: 100
      _minTimeParticle: 0.5
      _maxTimeParticle: 1
      _maxParticleToCreate: 4
)");
        panel = Find("Panel")->GetComponent<BreedingElementsDragons>();
        particles = Find("Particles")->GetComponent<BreedingPortraitParticles>();
        // Only the emitter limited to three portraits is initialised here; the test that uses
        // FourAtMost calls Init on it itself.
        particles->Init();
    }

    // The path must exist, because the found transform is used without a check.
    Ref<VelderEntity> Find(const char* path) const { return root->GetTransform()->Find(path)->Entity(); }
    int Children(const char* path) const { return Find(path)->GetTransform()->ChildCount(); }

    // Gives the outcomes the ids 1 to count and one shared portrait name, since these tests vary
    // only how many there are. A count of 0 gives an empty list.
    static std::vector<Ref<DragonTypeModel>> Outcomes(int count) {
        std::vector<Ref<DragonTypeModel>> types;
        for (int id = 1; id <= count; ++id) {
            const auto type = Make<DragonTypeModel>();
            type->Id = id;
            type->AssetNamePortrait = "ember";
            types.push_back(type);
        }
        return types;
    }

    Ref<VelderEntity> root;
    Ref<BreedingElementsDragons> panel;
    Ref<BreedingPortraitParticles> particles;
};

TEST_F(BreedingFrontEffectsTest, EveryParentElementFliesToTheResultsAndIsGoneOnArrival) {
    panel->ShowElementsEffect();
    // A copy sits under each icon until it takes off at the end of the frame.
    EXPECT_EQ(Find("LeftElements/Fire")->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(Find("LeftElements/Water")->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(Find("RightElements/Ice")->GetTransform()->ChildCount(), 1);
    EXPECT_TRUE(Find("Results")->GetComponent<TweenAnimation>()->IsPlaying());

    // Half of the panel's _maxTime of 0.5 seconds. The copy is still a child of its icon while it
    // flies, so it is found there, and world heights are compared because icon and target have
    // different parents. Bounds instead of an exact height leave the shape of the movement free.
    RunSeconds(0.25f);
    const Ref<Transform> flying = Find("LeftElements/Fire")->GetTransform()->Child(0);
    ASSERT_TRUE(flying);
    const float start = Find("LeftElements/Fire")->GetTransform()->Position().y;
    const float end = Find("Results")->GetTransform()->Position().y;
    EXPECT_GT(flying->Position().y, start);
    EXPECT_LT(flying->Position().y, end);

    // Brings the total to 0.75 seconds, past the 0.5 of the flight with room for the frame in
    // which it takes off.
    RunSeconds(0.5f);
    EXPECT_EQ(Find("LeftElements/Fire")->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(Find("RightElements/Ice")->GetTransform()->ChildCount(), 0);
}

TEST_F(BreedingFrontEffectsTest, AParentShowsItsNameItsLevelWhenItHasOneAndAnIconPerElement) {
    using Tessaro::GUIControl::ZarnTextPro;
    const auto text = [&](const char* path) { return Find(path)->GetComponent<ZarnTextPro>()->Text(); };
    const auto dragon = Make<DragonTypeModel>();
    // Three elements differ from the icon counts the canvas starts with, two on the left and one
    // on the right. Icons that were added without clearing the old ones would show up as five and
    // four.
    dragon->Elements = {Element::Fire, Element::Water, Element::Ice};
    const auto elements = Make<ElementsTypeModel>();

    panel->UpdateLeftDragon(dragon, elements, "Ember", 3, false);
    EXPECT_EQ(text("LeftName"), "Ember");
    EXPECT_TRUE(Find("LeftLevel")->IsActiveSelf());
    EXPECT_EQ(text("LeftLevel"), ZarnTextUtils::GetLevelFormatted(3));
    EXPECT_EQ(Children("LeftElements"), 3);
    EXPECT_EQ(Find("LeftElements")->GetTransform()->Child(0)->ChildCount(), 0) << "no flight without the effect";

    // Choosing the second parent sends the icons of both.
    panel->UpdateRightDragon(dragon, elements, "Frost", 0, true);
    EXPECT_EQ(text("RightName"), "Frost");
    // A level of 0 hides the label's entity; the left side, given 3, keeps it active.
    EXPECT_FALSE(Find("RightLevel")->IsActiveSelf());
    for (const char* side : {"LeftElements", "RightElements"}) {
        ASSERT_EQ(Children(side), 3) << side;
        for (const Ref<Transform>& icon : Find(side)->GetTransform()->Children()) {
            EXPECT_EQ(icon->ChildCount(), 1) << side;
        }
    }
    EXPECT_TRUE(Find("Results")->GetComponent<TweenAnimation>()->IsPlaying());

    // Called while the copies of the last update still sit under their icons, so it has to clear
    // pending flights along with the icons and the four texts.
    panel->DisableElements();
    for (const char* label : {"LeftName", "LeftLevel", "RightName", "RightLevel"}) {
        EXPECT_EQ(text(label), "") << label;
    }
    EXPECT_EQ(Children("LeftElements"), 0);
    EXPECT_EQ(Children("RightElements"), 0);
    // Lets whatever the effect had scheduled run on after its icons are gone; the test ends well
    // if that does no harm.
    RunSeconds(1);
}

TEST_F(BreedingFrontEffectsTest, ANewEffectRemovesTheIconsStillInFlight) {
    panel->ShowElementsEffect();
    // Well short of the 0.5 second flight, so the first copies are still under way when the effect
    // starts again. One child under Fire afterwards, not two, shows that the old copy went first.
    RunSeconds(0.1f);
    panel->ShowElementsEffect();
    EXPECT_EQ(Find("LeftElements/Fire")->GetTransform()->ChildCount(), 1);
    // Empties the container at once, icons included, and the run that follows passes the time at
    // which the destroyed copies would have arrived.
    BreedingElementsDragons::DestroyElementsInContainer(Find("LeftElements")->GetTransform());
    EXPECT_EQ(Children("LeftElements"), 0);
    RunSeconds(1);
}

TEST_F(BreedingFrontEffectsTest, AHiddenPanelSendsNoIconAndAsksForNoRoutine) {
    // The recorder has to exist before the call, since an empty list of warnings is what shows
    // that the inactive panel asked for no routine.
    const Testing::LogRecorder log;
    Find("Panel")->SetActive(false);
    panel->ShowElementsEffect();
    EXPECT_EQ(Children("LeftElements/Fire"), 0);
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{});
}

TEST_F(BreedingFrontEffectsTest, PortraitsAreCappedByTheOutcomesAndFanOutFromTheStartLine) {
    // The template's own portrait stays, hidden, beside the copies.
    particles->InitBreedingParticles(Outcomes(2), nullptr);
    // Floating has two children of its own, the template and Line, so copies begin at index 2.
    // With two outcomes the step is 100 / (2 / 2) = 100, which puts one copy on each side at the
    // full offset.
    EXPECT_EQ(Children("Floating"), 2 + 2);
    const Ref<Transform> first = Find("Floating")->GetTransform()->Child(2);
    const Ref<Transform> second = Find("Floating")->GetTransform()->Child(3);
    EXPECT_FLOAT_EQ(first->LocalPosition().x, -100);
    EXPECT_FLOAT_EQ(second->LocalPosition().x, 100);
    EXPECT_FLOAT_EQ(first->Position().y, Find("Floating/Line")->GetTransform()->Position().y);

    // Started without stopping the first batch, which it must replace: otherwise 2 + 2 + 3
    // children would remain. The old copies leave the count only after a frame. Four outcomes are
    // cut to three by _maxParticleToCreate.
    particles->InitBreedingParticles(Outcomes(4), nullptr);
    RunFrames(1);
    EXPECT_EQ(Children("Floating"), 2 + 3);
    // Three of four fan out about the middle, the first in it.
    std::vector<float> across;
    for (int child = 2; child < Children("Floating"); ++child) {
        across.push_back(Find("Floating")->GetTransform()->Child(child)->LocalPosition().x);
    }
    EXPECT_EQ(across, (std::vector<float>{0, -100, 100}));

    // Longer than two of the slowest cycles, at most 0.1 seconds of delay and 1 of movement each.
    // The unchanged count shows that finished portraits neither pile up nor disappear while the
    // emitter runs.
    RunSeconds(3);
    EXPECT_EQ(Children("Floating"), 2 + 3);
    // Stopping removes the copies and leaves the template and Line; as with a replaced batch, the
    // count is right only after a frame.
    particles->StopParticles();
    RunFrames(1);
    EXPECT_EQ(Children("Floating"), 2);
}

TEST_F(BreedingFrontEffectsTest, ALoneChildsPortraitRisesInTheMiddle) {
    particles->InitBreedingParticles(Outcomes(1), nullptr);
    ASSERT_EQ(Children("Floating"), 2 + 1);
    EXPECT_FLOAT_EQ(Find("Floating")->GetTransform()->Child(2)->LocalPosition().x, 0);
}

TEST_F(BreedingFrontEffectsTest, FourPortraitsOfMoreOutcomesStandAsCloseAsTheOutcomesAskFor) {
    const Ref<BreedingPortraitParticles> four = Find("FourAtMost")->GetComponent<BreedingPortraitParticles>();
    four->Init();
    // The step between portraits is the largest offset over half the outcomes: all four of four reach it.
    const std::vector<std::pair<int, std::vector<float>>> cases = {
        {4, {-50, 50, -100, 100}},
        {5, {-40, 40, -80, 80}},
        {8, {-25, 25, -50, 50}},
    };
    for (const auto& [outcomes, expected] : cases) {
        SCOPED_TRACE(outcomes);
        four->InitBreedingParticles(Outcomes(outcomes), nullptr);
        ASSERT_EQ(Children("Floating"), 2 + 4);
        for (int child = 0; child < 4; ++child) {
            EXPECT_NEAR(Find("Floating")->GetTransform()->Child(2 + child)->LocalPosition().x, expected[child], 1e-3f);
        }
        // The next case expects exactly four copies, so this batch has to be gone first, which
        // takes a frame.
        four->StopParticles();
        RunFrames(1);
    }
}

TEST_F(BreedingFrontEffectsTest, APortraitFadesInRisesAndFadesOutOnceACycleThenAsksForTheNext) {
    // The template itself is played here instead of a copy, so it must be activated by hand.
    Find("Floating/Portrait")->SetActive(true);
    const Ref<BreedingPortraitParticle> portrait = Find("Floating/Portrait")->GetComponent<BreedingPortraitParticle>();
    const Ref<Image> image = Find("Floating/Portrait")->GetComponent<Image>();
    // A material is set beforehand so that finding none after Init means it was removed, not that
    // it was never there.
    image->SetMaterial(Make<Material>());
    int cycles = 0;
    // The callback refers to the local counter, which therefore has to outlive the last run of
    // frames below.
    portrait->OnRefreshParticle = Callback<const Ref<BreedingPortraitParticle>&>::Unowned(
        [&](const Ref<BreedingPortraitParticle>&) { ++cycles; });
    const float startY = portrait->GetTransform()->LocalPosition().y;

    // A delay of 0.2 seconds and a movement of 1 second, so the cycle ends at 1.2. The runs below
    // stop at 0.15, 0.55, 0.9, 1.05 and 1.25 seconds, which is before the movement, at 0.35, 0.7
    // and 0.85 of it, and just after its end.
    portrait->Init(Make<Material>(), nullptr, 0.2f, 1);
    EXPECT_FALSE(image->GetMaterial()) << "a cycle starts from the default material";
    EXPECT_EQ(image->GetColor().a, 0);
    RunSeconds(0.15f);
    EXPECT_EQ(image->GetColor().a, 0) << "nothing shows during the delay";
    RunSeconds(0.4f);
    EXPECT_NEAR(image->GetColor().a, 1, 1e-3f);
    RunSeconds(0.35f);
    EXPECT_NEAR(image->GetColor().a, 1, 1e-3f) << "it has not begun to fade out at 0.7 of its time";
    RunSeconds(0.15f);
    EXPECT_GT(image->GetColor().a, 0.1f);
    EXPECT_LT(image->GetColor().a, 0.9f);
    EXPECT_EQ(cycles, 0);
    RunSeconds(0.2f);
    // Exactly one call although time has run past the end. The portrait stays faded out and raised
    // by the 50 of _offsetMovement until someone initialises it again.
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(image->GetColor().a, 0, 1e-3f);
    EXPECT_NEAR(portrait->GetTransform()->LocalPosition().y, startY + 50, 1e-3f);
}

TEST_F(BreedingFrontEffectsTest, NoOutcomeMakesNoPortrait) {
    particles->InitBreedingParticles({}, nullptr);
    EXPECT_EQ(Children("Floating"), 2);
}

} // namespace

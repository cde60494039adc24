/*
 * Checks effects that act at one moment, the registry of step kinds, and groups that make effects
 * from templates. The TriggerEffects fixture builds a screen from YAML with a one-second animation
 * named Fx, and its tests play it for chosen spans and read back entity states, spawned copies or
 * the messages gathered by a Receiver. The registry test calls StepsManager's static functions
 * directly. The EffectsGroups fixture gives a group two effect kinds and two targets, and its
 * tests watch how the group's children follow later changes.
 */
#include "animation_test.h"
#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/layers.h"
#include "framework/ui/animation/effects/blend/positional_effects.h"
#include "framework/ui/animation/effects/blend/value_effects.h"
#include "framework/ui/animation/effects/effects_group.h"
#include "framework/ui/animation/effects/trigger/trigger_effects.h"
#include "framework/ui/animation/steps_manager.h"
#include "support/log_recorder.h"

using namespace Velder;
using namespace Tessaro::GUIAnimation;
using namespace AnimationTests;

namespace {

/// Records the messages that reach the screen.
class Receiver final : public VelderBehaviour {
public:
    // The effects name their method as text, so a method left out here could not be reached by
    // them.
    static void Describe(TypeBuilder<Receiver>& type) {
        type.Method("OnEvent", &Receiver::OnEvent);
        type.Method("Ping", &Receiver::Ping);
        type.Method("OnAnimationTriggered", &Receiver::OnAnimationTriggered);
    }

    // Each handler appends its own word and a space, so one string comparison checks which
    // messages came, how often and in what order.
    void OnEvent(std::string text) { heard += "OnEvent(" + text + ") "; }
    void Ping() { heard += "Ping "; }
    void OnAnimationTriggered() { heard += "Triggered "; }

    std::string heard;
};
VELDER_REGISTER(Receiver);

class TriggerEffects : public AnimationTest {
protected:
    // With autoPlay off, a system found playing must have been started by an effect. The 5 second
    // lifetime outlasts the tests, so a copy whose 0.2 second burst is over still counts as
    // playing when it is looked at.
    TriggerEffects() {
        WriteAsset("resources/Tests/Sparks.yaml",
                   "ParticleSystem: { burst: 5, duration: 0.2, lifetime: 5, autoPlay: false }\n");
        WriteAsset("resources/Tests/HeardSparks.yaml",
                   "ParticleSystem: { burst: 5, duration: 0.2, lifetime: 5, autoPlay: false }\nReceiver: {}\n");
        // This clip's length of 0.5 is the duration that the animator effect is later expected to
        // report for the state Main.
        WriteAsset("resources/Tests/Main.yaml", "type: AnimationClip\nlength: 0.5\nkeys: { scale: [1, 2] }\n");
    }

    /// "Fx" lasts a second; `effects` go on its items root.
    Ref<Animation> Fx(const std::string& effects, const std::string& animation = "") {
        // The text in `effects` is pasted as it is below FxEffects, so it needs twelve spaces of
        // indentation and a newline at its end. `animation` lands inside braces and takes flow
        // style, such as `_playMode: Loop`.
        Screen(R"(
      Fx:
        Animation: { )" +
                   animation +
                   R"( }
        Group: { _stepName: Fx, _endTime: 1 }
        children:
          FxEffects:
)" + effects,
               R"(  Hero:
    Animator:
      controller:
        states:
          Idle: { clip: { length: 1, keys: { scale: [1, 1] } } }
          Main: Tests/Main
    children: { Body: { active: false } }
)");
        // The receiver sits on the screen, above the widgets, where a message sent up from Box can
        // arrive.
        screen->AddComponent<Receiver>();
        return AnimationNamed("Fx");
    }

    std::string Heard() const { return screen->GetComponent<Receiver>()->heard; }
};

TEST_F(TriggerEffects, AnEnablerThatMayActAgainHidesAtEveryStartAndShowsAtItsTime) {
    const Ref<Animation> animation = Fx(
        R"(            VelderEntityEnablerEffect: { _target: Box, _startTime: 0.5, _startValue: false, _endValue: true, _disableAfterPlay: false }
)",
        "_playMode: Loop");
    const Ref<VelderEntity> box = Widget("Box")->Entity();
    animation->Play();
    EXPECT_FALSE(box->IsActiveSelf());
    // Each cycle lasts a second. The looks fall at 0.6, past the switch at 0.5; at 1.1, which is
    // 0.1 into the second cycle and hidden again; and at 1.6, which is past the second switch.
    RunSeconds(0.6f);
    EXPECT_TRUE(box->IsActiveSelf());
    RunSeconds(0.5f);
    EXPECT_FALSE(box->IsActiveSelf());
    RunSeconds(0.5f);
    EXPECT_TRUE(box->IsActiveSelf());
}

TEST_F(TriggerEffects, AnEnablerActsOnceInItsLifeByDefaultAndInvertingSwapsItsValues) {
    const Ref<Animation> animation = Fx(
        R"(            VelderEntityEnablerEffect: { _target: Box, _startTime: 0.5, _startValue: false, _endValue: true }
)",
        "_playMode: Loop");
    const Ref<VelderEntity> box = Widget("Box")->Entity();
    animation->Play();
    EXPECT_FALSE(box->IsActiveSelf());
    // At 1.2 the second cycle is 0.2 old, before the switch at 0.5. An enabler that acted again
    // would have hidden the box by now.
    RunSeconds(1.2f);
    EXPECT_TRUE(box->IsActiveSelf());
    // Even a revert and a fresh Play do not arm the enabler again, so the box stays visible from
    // the start.
    animation->RevertToOriginal(true);
    animation->Play();
    EXPECT_TRUE(box->IsActiveSelf());

    const Ref<VelderEntityEnablerEffect> enabler = animation->FindEffectByType<VelderEntityEnablerEffect>();
    // Invert swaps the two values, so false then true becomes true then false.
    enabler->Invert(true);
    EXPECT_TRUE(enabler->StartValue);
    EXPECT_FALSE(enabler->EndValue);
}

TEST_F(TriggerEffects, ACallbackSendsItsMessageUpTheHierarchyWithOrWithoutText) {
    // The first effect sets neither method nor text, so it shows the defaults: the method OnEvent
    // with the text OnEvent. The second names Ping, which takes no argument.
    const Ref<Animation> animation = Fx(R"(            CallbackEffect: { _target: Box }
            CallbackEffect#2: { _target: Box, _startTime: 0.5, _method: Ping, _parameters: "" }
)");
    animation->Play();
    // The run goes past the one-second end, so both effects had their moment, and each is still
    // heard only once.
    RunSeconds(1.1f);
    EXPECT_EQ(Heard(), "OnEvent(OnEvent) Ping ");
}

TEST_F(TriggerEffects, ShowingOneMomentFiresEveryTriggerThatItHasReachedInTheOrderOfTheirEnds) {
    // The effects are written as third, first, second, so the expected order can't come from the
    // order in the YAML.
    const Ref<Animation> animation =
        Fx(R"(            CallbackEffect: { _target: Box, _startTime: 0.4, _endTime: 0.45, _parameters: third }
            CallbackEffect#2: { _target: Box, _startTime: 0.1, _endTime: 0.15, _parameters: first }
            CallbackEffect#3: { _target: Box, _startTime: 0.3, _endTime: 0.35, _parameters: second }
            CallbackEffect#4: { _target: Box, _startTime: 0.75, _endTime: 0.8, _parameters: late }
)");
    // At 0.5 the ends 0.15, 0.35 and 0.45 have passed and 0.8 has not, so three messages arrive.
    // They are expected straight after the call, without a frame in between.
    animation->PlayAt(0.5f);
    EXPECT_EQ(Heard(), "OnEvent(first) OnEvent(second) OnEvent(third) ");
}

TEST_F(TriggerEffects, ASpawnerPutsPlayingCopiesUnderItsTargetAtEachCycle) {
    const Ref<Animation> animation = Fx(
        R"(            ParticleSpawnerEffect: { _target: Box, _startTime: 0.2, _layer: "", _particlesPrefabs: [Tests/Sparks] }
)",
        "_playMode: Loop");
    const Ref<ParticleSpawnerEffect> spawner = animation->FindEffectByType<ParticleSpawnerEffect>();
    animation->Play();
    // The spawn time 0.2 comes round at 0.2 and at 1.2 within 1.5 seconds, which makes two copies.
    RunSeconds(1.5f);
    const Ref<Transform> box = Widget("Box");
    ASSERT_EQ(box->ChildCount(), 2);
    for (const Ref<Transform>& copy : box->Children()) {
        EXPECT_EQ(copy->Entity()->Layer(), Layers::UI);
        EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->IsPlaying());
    }
    EXPECT_EQ(spawner->Layer(), "UI");
}

TEST_F(TriggerEffects, CopiedParticleSettingsShareTheirList) {
    const Ref<Animation> animation = Fx(R"(            ParticlePlayerEffect: { _target: Box, _particles: [Box] }
            ParticlePlayerEffect#2: { _target: Box }
)");
    animation->RefreshAndInit();
    const std::vector<Ref<ParticlePlayerEffect>> players = animation->FindEffectsByType<ParticlePlayerEffect>();
    // The copy takes over the list itself, not its contents. The entity added to the first
    // player's list afterwards therefore shows in the second's, which then counts Box and Hero.
    players[1]->CopyActionValues(*players[0]);
    players[0]->Particles().push_back(Widget("Hero")->Entity());
    EXPECT_EQ(players[1]->Particles().size(), 2u);
}

TEST_F(TriggerEffects, AnAnimatorEffectWakesItsAnimatorAndStartsTheState) {
    const Ref<Animation> animation = Fx(R"(            AnimatorEffect: { _target: Hero }
)");
    const Ref<Animator> animator = Widget("Hero")->GetComponent<Animator>();
    // The animator's entity is switched off first, so the test shows that the effect activates it
    // before starting the state.
    animator->Entity()->SetActive(false);
    animation->Play();
    RunFrames(2);
    EXPECT_TRUE(animator->Entity()->IsActiveSelf());
    EXPECT_EQ(animator->CurrentState(), "Main");
    const Ref<AnimatorEffect> effect = animation->FindEffectByType<AnimatorEffect>();
    // Name and duration follow what the animator is playing. In the effect's own state Main they
    // are "Animator (Main)" and the clip's 0.5; once Idle plays, the name loses its state and the
    // duration falls back to 0.25, not to the length 1 of Idle.
    EXPECT_EQ(effect->StepName(), "Animator (Main)");
    EXPECT_FLOAT_EQ(effect->GetFixedDuration(), 0.5f);
    animator->Play("Idle");
    EXPECT_EQ(effect->StepName(), "Animator");
    EXPECT_FLOAT_EQ(effect->GetFixedDuration(), 0.25f);
}

TEST_F(TriggerEffects, APreviewLeavesParticlesAndAnimatorsAloneButSwitchesAndCalls) {
    const Ref<Animation> animation = Fx(R"(            AnimatorEffect: { _target: Hero }
            ParticleSpawnerEffect: { _target: Box, _particlesPrefabs: [Tests/Sparks] }
            CallbackEffect: { _target: Box }
            VelderEntityEnablerEffect: { _target: Box, _startValue: true, _endValue: false }
)");
    const Ref<ManualClock> clock = Make<ManualClock>();
    // A time getter turns the run into a preview, whose time moves only when the test sets
    // `clock->now`.
    animation->SetEditorTimeGetter(clock);
    animation->Play();
    clock->now = 0.5f;
    RunFrames(1);
    // The animator still stands in Idle and nothing was spawned under Box, while the callback and
    // the enabler took effect as in normal play.
    EXPECT_EQ(Widget("Hero")->GetComponent<Animator>()->CurrentState(), "Idle");
    EXPECT_EQ(Widget("Box")->ChildCount(), 0);
    EXPECT_EQ(Heard(), "OnEvent(OnEvent) ");
    EXPECT_FALSE(Widget("Box")->Entity()->IsActiveSelf());
}

TEST_F(TriggerEffects, ASpawnedCopyHearsThatItWasTriggeredAndKeepsItsSizeUnderAScaledStep) {
    const Ref<Animation> animation =
        Fx(R"(            ParticleSpawnerEffect: { _target: Box, _particlesPrefabs: [Tests/HeardSparks] }
            ParticleSpawnerEffect#2: { _target: Box, _keepScale: false, _particlesPrefabs: [Tests/HeardSparks] }
)");
    Widget("Animations/Fx")->SetLocalScale({2, 4, 1});
    animation->Play();
    RunFrames(2);

    const Ref<Transform> box = Widget("Box");
    ASSERT_EQ(box->ChildCount(), 2);
    // The first copy gets the inverse of the step's scale: 1 / 2, 1 / 4 and 1 / 1 give (0.5, 0.25,
    // 1). The second has `_keepScale` off and stays at 1.
    EXPECT_EQ(box->Child(0)->LocalScale(), Vector3(0.5f, 0.25f, 1));
    EXPECT_EQ(box->Child(1)->LocalScale(), Vector3(1, 1, 1));
    // The Receiver here belongs to the spawned prefab itself, not to the screen.
    EXPECT_EQ(box->Child(0)->GetComponent<Receiver>()->heard, "Triggered ");
}

TEST_F(TriggerEffects, APlayerStartsAndAStopperStopsTheFirstSystemOnOrBelowEachEntity) {
    const Ref<Animation> animation = Fx(R"(            ParticlePlayerEffect: { _target: Box }
            ParticleStopperEffect: { _target: Box, _startTime: 0.5 }
)");
    // The system sits on a child and not on the spawned root, so the effects have to search
    // downwards. Its particles live 0.05 seconds, so a stopped system runs empty soon, while the
    // 10 second duration keeps an untouched one playing throughout.
    const auto emitter = [this] {
        return Spawn(
            "children: { Inner: { ParticleSystem: { burst: 5, duration: 10, lifetime: 0.05, autoPlay: false } } }");
    };
    const Ref<VelderEntity> stopped = emitter();
    const Ref<VelderEntity> kept = emitter();
    animation->RefreshAndInit();
    // The first entity has no particle system at all; the player must pass over it and still start
    // the two after it.
    animation->FindEffectByType<ParticlePlayerEffect>()->Particles() = {Spawn("{}"), stopped, kept};
    animation->FindEffectByType<ParticleStopperEffect>()->Particles() = {stopped};
    const auto playing = [](const Ref<VelderEntity>& entity) {
        return entity->GetComponentInChildren<ParticleSystem>(true)->IsPlaying();
    };
    animation->Play();
    RunSeconds(0.3f);
    EXPECT_TRUE(playing(stopped));
    EXPECT_TRUE(playing(kept));
    // The looks fall at 0.3 and 0.7, on either side of the stop at 0.5. By 0.7 the stopped system
    // has had 0.2 seconds to lose particles that live 0.05.
    RunSeconds(0.4f);
    EXPECT_FALSE(playing(stopped));
    EXPECT_TRUE(playing(kept));
}

TEST_F(TriggerEffects, AStopperHasNothingToSaveAndSaysSo) {
    const Ref<Animation> animation = Fx("            ParticleStopperEffect: { _target: Box }\n");
    animation->RefreshAndInit();
    // The recorder has to exist before the call to catch its warning. Comparing the whole list
    // also shows that there was just one.
    const Testing::LogRecorder log;
    animation->FindEffectByType<ParticleStopperEffect>()->SaveValuesAt(0);
    EXPECT_EQ(log.Messages(LogType::Warning),
              std::vector<std::string>{"ParticleStopperEffect -> SaveValues. Nothing to save :("});
}

TEST(StepsManager, NamesTheKindsAndRegistersNewOnesOnce) {
    EXPECT_EQ(StepsManager::GetStepName(TypeOf<EffectsGroup>()), "Transition");
    EXPECT_EQ(StepsManager::GetStepName(TypeOf<VelderEntityEnablerEffect>()), "Object Enabler");
    // A type that was never registered is named by its full type name.
    EXPECT_EQ(StepsManager::GetStepName(TypeOf<Receiver>()), TypeOf<Receiver>().FullName());
    // Monitor data is filed under the monitor's type, not the effect's: asking with ScaleEffect
    // finds nothing, and asking with its TargetValueMonitor leads back to ScaleEffect.
    EXPECT_EQ(StepsManager::GeMonitorData(TypeOf<ScaleEffect>()), nullptr);
    EXPECT_EQ(StepsManager::GeMonitorData(TypeOf<ScaleEffect::TargetValueMonitor>())->StepType, &TypeOf<ScaleEffect>());
    EXPECT_TRUE(StepsManager::GetBlendStepData(TypeOf<UniformEffect>())->ConfigurableInEditor);
    // Blending and instant steps are looked up apart, so a blending effect yields null here.
    EXPECT_EQ(StepsManager::GetInstantStepData(TypeOf<UniformEffect>()), nullptr);
    EXPECT_EQ(StepsManager::BlendStepsData().size(), 8u);
    EXPECT_EQ(StepsManager::TriggerStepsData().size(), 6u);

    StepsManager::AddBlendingStepData(TypeOf<Receiver>(), "");
    // The second registration is ignored: the name does not become "Other" and the count rises
    // from 8 to 9 only once.
    StepsManager::AddBlendingStepData(TypeOf<Receiver>(), "Other");
    EXPECT_EQ(StepsManager::GetStepName(TypeOf<Receiver>()), TypeOf<Receiver>().FullName());
    EXPECT_EQ(StepsManager::BlendStepsData().size(), 9u);
    // A trigger effect can't be added as a blending step; the call throws and leaves the list at
    // 9.
    EXPECT_THROW(StepsManager::AddBlendingStepData(TypeOf<CallbackEffect>(), "Again"), ArgumentException);
    EXPECT_EQ(StepsManager::BlendStepsData().size(), 9u);
}

/// An effects group "Fade" on the box and a button, whose templates move and fade them.
class EffectsGroups : public AnimationTest {
protected:
    EffectsGroups() {
        Screen(R"(
      Fade:
        Animation: {}
        Group: { _stepName: Fade, _endTime: 1 }
        children:
          FadeEffects:
            EffectsGroup: { _stepName: Widgets, _useEaseCustom: false, _easeType: OutQuad }
)",
               "  Button: { RectTransform: {} }\n");
        animation = AnimationNamed("Fade");
        animation->RefreshAndInit();
        group = Widget("Animations/Fade/FadeEffects")->GetComponent<EffectsGroup>();
        // The kinds come before the targets, so each AddTarget has two templates to make children
        // from, and two targets give four children.
        group->AddActionType<PositionEffect>();
        group->AddActionType<OpacityEffect>();
        group->AddTarget(Widget("Box"));
        group->AddTarget(Widget("Button"));
    }

    // Gives each child as name@slot in the group's order, so a wrong name, place or slot number
    // shows in one comparison.
    std::vector<std::string> Children() {
        std::vector<std::string> names;
        for (const Ref<Tessaro::GUIAnimation::Step>& child : group->AnimItems()) {
            names.push_back(child->StepName() + "@" + std::to_string(child->Slot()));
        }
        return names;
    }

    Ref<Animation> animation;
    Ref<EffectsGroup> group;
};

TEST_F(EffectsGroups, MakeAnEffectForEveryTargetAndKind) {
    EXPECT_EQ(Children(), (std::vector<std::string>{"Box - Position@0", "Box - Opacity@1", "Button - Position@2",
                                                    "Button - Opacity@3"}));
    // A target or kind that the group already has is refused with false and makes no new children.
    EXPECT_FALSE(group->AddTarget(Widget("Box")));
    EXPECT_FALSE(group->AddActionType<OpacityEffect>());
    group->AddActionType<ScaleEffect>();
    // Slots run target by target. With three kinds, the Button is target 1 and Scale is kind 2, so
    // its slot is 1 * 3 + 2 = 5.
    EXPECT_EQ(Children().back(), "Button - Scale@5");
    EXPECT_EQ(animation->FindEffectsByType<OpacityEffect>().size(), 2u);
    // The templates never play.
    EXPECT_EQ(animation->FindEffectsByType<ScaleEffect>().size(), 2u);
    // The qualified call asks Component's own version of IsEnabled, even where a derived class has
    // one of the same name.
    EXPECT_FALSE(group->GetActionTemplate<ScaleEffect>()->Component::IsEnabled());

    EXPECT_TRUE(group->RemoveTarget(Widget("Box")));
    // Removing a target that is already gone still returns true, unlike removing a kind, which
    // returns false the second time.
    EXPECT_TRUE(group->RemoveTarget(Widget("Box")));
    // One target with three kinds leaves 3 children, and dropping Scale leaves 2.
    EXPECT_EQ(Children().size(), 3u);
    EXPECT_TRUE(group->RemoveActionType(TypeOf<ScaleEffect>()));
    EXPECT_FALSE(group->RemoveActionType(TypeOf<ScaleEffect>()));
    EXPECT_EQ(Children().size(), 2u);
}

TEST_F(EffectsGroups, PushTheirTemplatesAndEasingDownAndMoveEveryTarget) {
    const Ref<OpacityEffect> fade = group->GetActionTemplate<OpacityEffect>();
    // This changes the template alone; the children take the value over when
    // OverrideAnimItemsByTemplate is called. That returns false for ScaleEffect, which has no
    // template in this group.
    fade->SetStartValue(0);
    EXPECT_TRUE(group->OverrideAnimItemsByTemplate(TypeOf<OpacityEffect>()));
    EXPECT_FALSE(group->OverrideAnimItemsByTemplate(TypeOf<ScaleEffect>()));
    // The group's easing is the OutQuad set in the fixture's YAML, with the custom curve off.
    group->OverrideEasing();
    for (const Ref<OpacityEffect>& effect : animation->FindEffectsByType<OpacityEffect>()) {
        EXPECT_EQ(effect->StartValue(), 0);
        EXPECT_EQ(effect->EaseType(), Tessaro::Utils::EaseType::OutQuad);
    }
    // The effects come in the order of the children, so the second opacity effect is the one for
    // Button.
    EXPECT_EQ(animation->FindEffectsByType<OpacityEffect>()[1]->Target(), Widget("Button"));

    for (const Ref<PositionEffect>& move : animation->FindEffectsByType<PositionEffect>()) {
        move->SetMovementDelta({0, 100, 0}, true);
    }
    animation->Play();
    RunSeconds(1.1f);
    EXPECT_EQ(Widget("Box")->Position().y, 100);
    EXPECT_EQ(Widget("Button")->Position().y, 100);
}

TEST_F(EffectsGroups, InvertMirrorsTheirChildrenAndCurves) {
    group->SetEaseCustom({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    const Ref<PositionEffect> first = animation->FindEffectByType<PositionEffect>();
    first->SetEndTime(0.4f, AnimTimeMode::Local);
    first->SetEaseCustom({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    group->Invert(true);
    // The effect ran from 0 to 0.4 of a one-second step; mirrored, it starts at 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(first->StartTime(), 0.6f);
    // The curve is mirrored in time and value: the key (0.5, 0.8) becomes (1 - 0.5, 1 - 0.8) =
    // (0.5, 0.2) and so keeps its index 1.
    EXPECT_FLOAT_EQ(first->EaseCustom()[1].y, 0.2f);
    EXPECT_FLOAT_EQ(group->EaseCustom()[1].y, 0.2f);
}

} // namespace

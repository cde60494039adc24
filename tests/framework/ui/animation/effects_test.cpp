/*
 * Checks the animation effects by putting one on a box and reading back the box's transform,
 * colour, anchors or material. Effect() builds the screen from YAML and sets the box and animation
 * members, so each test calls it first, even those that study only monitors. Tests about timing
 * play the animation through engine frames, while others call OnBlend or the pivot setters
 * directly and need no clock. Monitor tests follow a fixed order: Init with a target, Backup to
 * remember its state, a change, then HasChanged.
 */
#include "animation_test.h"
#include "engine/render/material/material.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/animation/anchors/anchor_utility.h"
#include "framework/ui/animation/anchors/graphic_object.h"
#include "framework/ui/animation/effects/blend/positional_effects.h"
#include "framework/ui/animation/effects/blend/value_effects.h"
#include "framework/ui/animation/effects/step_monitor.h"
#include "framework/ui/animation/effects/trigger/trigger_effects.h"
#include "framework/ui/animation/steps/group.h"

#include <functional>

using namespace Velder;
using namespace Tessaro::GUIAnimation;
using namespace AnimationTests;

namespace {

/// One effect of the given kind and fields over the whole of a one-second animation "Fx", on the box, which has an
/// image.
class BlendEffects : public AnimationTest {
protected:
    // T has to be the class behind the YAML name in kind, since the effect is looked up again by
    // type. Text in more adds further effects beside the first.
    template <class T>
    Ref<T> Effect(const std::string& kind, const std::string& fields, const std::string& more = "") {
        // The indentation of these lines is part of the YAML. The effect's name starts after
        // twelve spaces, so text passed in more must start with twelve as well to become its
        // sibling.
        Screen(R"(
      Fx:
        Animation: {}
        Group: { _stepName: Fx, _endTime: 1 }
        children:
          FxEffects:
            )" + kind +
                   ": { _target: Box, " + fields + " }\n" + more,
               "  Canvas: { Canvas: {} }\n");
        box = Widget("Box");
        // The YAML gives the box only a rectangle; the image that colour, opacity and uniform
        // effects act on is added here, before the animation is initialised.
        box->Entity()->AddComponent<Graphic>();
        animation = AnimationNamed("Fx");
        animation->RefreshAndInit();
        return animation->FindEffectByType<T>();
    }

    /// Plays to that second of the animation.
    void PlayTo(float seconds) {
        // The group ends at one second, so a larger value such as 1.1 runs past it and shows where
        // the effect comes to rest.
        animation->Play();
        RunSeconds(seconds);
    }

    Ref<Graphic> BoxGraphic() const { return box->GetComponent<Graphic>(); }

    Ref<Transform> box;
    Ref<Animation> animation;
};

TEST_F(BlendEffects, APositionOvershootsWithABackEaseWhileColourAndOpacityStopAtTheirEnds) {
    const Ref<PositionEffect> move = Effect<PositionEffect>(
        "PositionEffect", "_easeType: OutBack, _isLocal: true",
        R"(            OpacityEffect: { _target: Box, _easeType: OutBack, _startValue: 0, _endValue: 1 })");
    move->StartValue()->SetLocalPosition({0, 0, 0});
    move->EndValue()->SetLocalPosition({100, 0, 0});
    animation->Play();
    float furthest = 0;
    float mostOpaque = 0;
    // The overshoot lies between the two ends and is gone when the animation stops, so the largest
    // value is collected frame by frame.
    for (int frame = 0; frame < 70; ++frame) {
        RunFrames(1);
        furthest = std::max(furthest, box->LocalPosition().x);
        mostOpaque = std::max(mostOpaque, BoxGraphic()->Alpha());
    }
    // The usual back ease peaks about a tenth beyond its end, here near 110; 105 leaves room for
    // frames that miss the peak.
    EXPECT_GT(furthest, 105);
    EXPECT_NEAR(box->LocalPosition().x, 100, 1e-3f);
    // The opacity has the same ease, but its value is held at 1 where the position was allowed
    // past 100.
    EXPECT_FLOAT_EQ(mostOpaque, 1);
}

TEST_F(BlendEffects, AColourKeepsTheAlphaThatAnOpacityHoldsAndAFadedColourShrinksIt) {
    Effect<ColorEffect>("ColorEffect", "_startValue: white, _endValue: red",
                        "            OpacityEffect: { _target: Box, _startValue: 0.5, _endValue: 0.5 }");
    PlayTo(0.5f);
    const Color half = BoxGraphic()->GetColor();
    // Green falls from 1 in white to 0 in red, so it is about 0.5 halfway. The tolerance is there
    // because a frame need not land exactly on that moment.
    EXPECT_NEAR(half.g, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    RunSeconds(0.6f);
    // Red has an alpha of 1 of its own, yet the 0.5 held by the opacity effect remains.
    EXPECT_EQ(BoxGraphic()->GetColor(), Color(1, 0, 0, 0.5f));

    const Ref<NativeGraphicObject> graphic = NativeGraphicObject::Load(box, false);
    BoxGraphic()->SetAlpha(0.8f);
    // The colour's alpha multiplies the one set before instead of replacing it: 0.8 * 0.5 = 0.4.
    graphic->SetColor({1, 0, 0, 0.5f});
    EXPECT_NEAR(graphic->Alpha(), 0.4f, 1e-6f);
    // This widget has a canvas but no graphic, so there is nothing to load.
    EXPECT_FALSE(NativeGraphicObject::Load(Widget("Canvas"), true));
}

TEST_F(BlendEffects, ATransformEffectWithFrozenRotationMovesAndScalesOnly) {
    const Ref<TransformEffect> effect = Effect<TransformEffect>("TransformEffect", "_freezeRotation: true");
    effect->EndValue()->SetPosition({50, 0, 0});
    effect->EndValue()->SetLocalScale({2, 2, 2});
    // A quarter turn at the end pivot, so that the unchanged rotation below proves the freeze.
    effect->EndValue()->SetRotation(Quaternion::Euler(0, 0, 90));
    PlayTo(1.1f);
    EXPECT_EQ(box->Position(), Vector3(50, 0, 0));
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(box->Rotation(), Quaternion::Identity);
    EXPECT_TRUE(effect->CreateTargetMonitor().Is<TransformEffect::TargetValueMonitor>());
}

TEST_F(BlendEffects, PivotsDescribeTheSamePlacesInEitherSpaceAndTakeAMovementDelta) {
    const Ref<PositionEffect> effect = Effect<PositionEffect>("PositionEffect", "");
    box->SetLocalPosition({10, 20, 0});
    // Moving the parent by 100 makes the two spaces differ: local x 10 is now world x 110.
    box->GetTransform()->Parent()->SetLocalPosition({100, 0, 0});
    effect->SaveValuesAt(0.49f);
    box->SetLocalPosition({30, 20, 0});
    // The time picks the pivot: 0.49 lies in the first half and saves the start, 0.5 already saves
    // the end.
    effect->SaveValuesAt(0.5f);
    EXPECT_EQ(effect->StartValue()->Position(), Vector3(110, 20, 0));
    EXPECT_EQ(effect->EndValue()->Position(), Vector3(130, 20, 0));

    // Switching the space restates the pivots and leaves the box where it is, at local x 30.
    effect->SetIsLocal(true);
    EXPECT_EQ(effect->StartValue()->LocalPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(box->LocalPosition(), Vector3(30, 20, 0));
    effect->SetIsLocal(false);
    EXPECT_EQ(effect->StartValue()->Position(), Vector3(110, 20, 0));

    effect->SetMovementDelta({100, 0, 0}, true);
    // The delta counts from where the box stands now, not from the old end pivot: 130 + 100 = 230.
    EXPECT_EQ(effect->EndValue()->Position(), box->Position() + Vector3(100, 0, 0));
    EXPECT_THROW(effect->SetMovementDelta({1, 0, 0}, false), NotSupportedException);
}

TEST_F(BlendEffects, PivotsTakeTheTargetsPlaceOrAnothersAndACopyHasPivotsOfItsOwnUntilItIsRemoved) {
    const Ref<TransformEffect> effect = Effect<TransformEffect>("TransformEffect", "_freezeRotation: true");
    box->SetPosition({10, 0, 0});
    const Ref<Transform> mark = VelderEntity::Create("Mark")->GetTransform();
    mark->SetPosition({40, 5, 0});
    mark->SetLocalScale({2, 2, 2});
    mark->SetRotation(Quaternion::Euler(0, 0, 30));

    // The start is taken from the box and the end from the mark.
    effect->SetMovementTo(mark);
    EXPECT_EQ(effect->StartValue()->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(effect->EndValue()->Position(), Vector3(40, 5, 0));
    // At 0.2, in the first half, the mark's place goes to the start pivot, along with its scale
    // and rotation.
    effect->SetTransform(0.2f, mark);
    EXPECT_EQ(effect->StartValue()->Position(), Vector3(40, 5, 0));
    EXPECT_EQ(effect->StartValue()->LocalScale(), Vector3(2, 2, 2));
    // Freezing affects what is applied to the target; the pivot still stores the rotation.
    EXPECT_EQ(effect->StartValue()->Rotation(), mark->Rotation());

    const Ref<TransformEffect> copy = effect->Entity()->AddComponent<TransformEffect>();
    copy->Copy(*effect);
    ASSERT_TRUE(copy->StartValue());
    // Equal positions in separate objects: if the copy shared the pivots, removing it would take
    // them from the original too.
    EXPECT_NE(copy->StartValue(), effect->StartValue());
    EXPECT_EQ(copy->StartValue()->Position(), Vector3(40, 5, 0));
    EXPECT_EQ(copy->EndValue()->Position(), Vector3(40, 5, 0));
    EXPECT_TRUE(copy->FreezeRotation);

    const Ref<Transform> pivot = copy->StartValue();
    copy->OnRemoved();
    // The local reference is still held, but it tests false once the object it points to has been
    // destroyed.
    EXPECT_FALSE(pivot);
    EXPECT_FALSE(copy->StartValue());
    EXPECT_TRUE(effect->StartValue()) << "the original keeps its own pivots";
}

TEST_F(BlendEffects, InvertingSwapsTheValuesAndTheCustomCurve) {
    const Ref<ScaleEffect> effect = Effect<ScaleEffect>("ScaleEffect", "_startValue: 1, _endValue: 2");
    effect->SetEaseCustom({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    effect->Invert(true);
    EXPECT_EQ(effect->StartValue(), Vector3(2, 2, 2));
    // The curve is turned over together with the values: its middle point goes from 0.8 to 1 - 0.8
    // = 0.2, and a second inversion brings it back.
    EXPECT_FLOAT_EQ(effect->EaseCustom()[1].y, 0.2f);
    effect->Invert(true);
    EXPECT_EQ(effect->StartValue(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(effect->EaseCustom()[1].y, 0.8f);
}

TEST_F(BlendEffects, UniformsBlendTheMaterialsNumbersAndSkipWhatItLacks) {
    const Ref<UniformEffect> effect = Effect<UniformEffect>(
        "UniformEffect", "_values: [{ ValueType: Integer, UniformName: _Five, IntStartValue: 0, IntEndValue: 5 },"
                         " { ValueType: Integer, UniformName: _Three, IntStartValue: 0, IntEndValue: 3 },"
                         " { UniformName: _Missing }, { UniformName: _Glow, FloatStartValue: 0, FloatEndValue: 2 }]");
    const Ref<Material> material = Make<Material>();
    for (const char* name : {"_Five", "_Three", "_Glow"}) {
        // Setting a number makes the material have that property, and -1 shows later whether it
        // was touched. "_Missing" is left out on purpose, to be skipped.
        material->SetFloat(name, -1);
    }
    BoxGraphic()->SetMaterial(material);
    const Ref<Graphic> sharer = VelderEntity::Create("Sharer")->AddComponent<Graphic>();
    sharer->SetMaterial(material);
    effect->OnBlend(0.5f);
    const Ref<Material> own = BoxGraphic()->GetMaterial();
    // Halfway gives 2.5 here and 1.5 for "_Three", and both become 2: a half goes to the even
    // neighbour. Cutting off would give 1 for the second, and rounding up would give 3 for the
    // first.
    EXPECT_EQ(own->GetInt("_Five"), 2);
    EXPECT_EQ(own->GetInt("_Three"), 2);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 1);
    EXPECT_FALSE(own->HasProperty("_Missing"));
    // Progress beyond 1 is held at the end, so the glow becomes 2 and not 6.
    effect->OnBlend(3);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 2);
    // The box changes alone: another graphic with the same material keeps its values.
    EXPECT_EQ(sharer->GetMaterial(), material);
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), -1);
    // The second blend went on with the box's own material and did not make another copy.
    EXPECT_EQ(BoxGraphic()->GetMaterial(), own);

    // Both calls return the new number of entries: four from the YAML plus two make six, and
    // removing more than there are stops at zero.
    EXPECT_EQ(effect->CreateUniforms(2), 6);
    EXPECT_EQ(effect->RemoveUniforms(10), 0);
}

TEST_F(BlendEffects, AnEffectWithoutLengthIsAtItsEndOnceItIsReached) {
    // Start and end coincide, so progress cannot be found by dividing by the length; once 0.5 is
    // passed the effect must simply show its end value.
    Effect<ScaleEffect>("ScaleEffect", "_startTime: 0.5, _endTime: 0.5, _startValue: 1, _endValue: 3");
    PlayTo(0.6f);
    EXPECT_FLOAT_EQ(box->LocalScale().x, 3);
}

TEST_F(BlendEffects, AnchorsPinARectangleWhereItStandsOrToItsClosestSide) {
    Effect<AnchorsEffect>("AnchorsEffect", "");
    const Ref<RectTransform> parent = RectTransform::Of(screen);
    const Ref<RectTransform> left = RectTransform::Of(VelderEntity::Create("Left", parent));
    // In a parent 1280 wide, a width of 640 centred at -320 covers -640 to 0. That is the left
    // half at full height, hence anchors from (0, 0) to (0.5, 1).
    left->SetSizeDelta({640, 720});
    left->SetAnchoredPosition({-320, 0});
    AnchorUtility::AnchorValues values = AnchorUtility::SetAnchors(left, nullptr, AnchorMode::CurrentPosition, false);
    EXPECT_EQ(values[0], Vector2(0, 0));
    EXPECT_EQ(values[1], Vector2(0.5f, 1));
    // The anchors lie on the rectangle's own corners, so no offset is left over.
    EXPECT_EQ(values[2], Vector2::Zero);
    EXPECT_EQ(values[3], Vector2::Zero);

    const Ref<RectTransform> right = RectTransform::Of(VelderEntity::Create("Right", parent));
    // From the centre, x 500 is 140 short of the right edge at 640, while y 20 is 340 short of the
    // top at 360. The right side is closest, so both anchors go to its middle.
    right->SetAnchoredPosition({500, 20});
    const Vector3 placed = right->Position();
    values = AnchorUtility::SetAnchors(right, nullptr, AnchorMode::ClosestSide, false);
    EXPECT_EQ(values[0], Vector2(1, 0.5f));
    EXPECT_EQ(values[1], Vector2(1, 0.5f));
    // Only the anchors change; the offsets have to make up for it so that the rectangle stays in
    // place.
    EXPECT_EQ(right->Position(), placed);

    // Stretching keeps the offsets, and with them the distances to the parent's edges.
    right->SetOffsetMin({5, 6});
    AnchorUtility::SetStretchedAnchors(right);
    EXPECT_EQ(right->AnchorMax(), Vector2::One);
    EXPECT_EQ(right->OffsetMin(), Vector2(5, 6));
}

TEST_F(BlendEffects, AnAnchorsEffectMovesAllFourValues) {
    // Values not named count as zero. Halfway, OffsetMin is between 0 and -100, so -50, and
    // OffsetMax between 100 and 0, so 50.
    const Ref<AnchorsEffect> effect = Effect<AnchorsEffect>(
        "AnchorsEffect", "_startValue: { AnchorMin: [0, 0], AnchorMax: [0, 1], OffsetMax: [100, 0] },"
                         " _endValue: { AnchorMin: [1, 0], AnchorMax: [1, 1], OffsetMin: [-100, 0] }");
    effect->OnBlend(0.5f);
    const Ref<RectTransform> rect = box.As<RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(0.5f, 1));
    EXPECT_EQ(rect->OffsetMin(), Vector2(-50, 0));
    EXPECT_EQ(rect->OffsetMax(), Vector2(50, 0));
}

TEST_F(BlendEffects, MonitorsTellWhatChangedOnEachTarget) {
    Effect<ScaleEffect>("ScaleEffect", "");
    const Ref<Transform> other = Widget("Canvas");
    MultiTargetValueMonitor monitor;
    monitor.Init({box, box, other}, TypeOf<ScaleEffect::TargetValueMonitor>());
    // The box was given twice but gets one monitor, so three entries make two.
    EXPECT_EQ(monitor.TargetMonitors().size(), 2u);
    monitor.Backup();
    EXPECT_FALSE(monitor.HasChanged());
    other->SetLocalScale({3, 3, 3});
    EXPECT_TRUE(monitor.HasChanged());
    EXPECT_TRUE(monitor.RemoveTarget(other));
    // A removed target takes its change with it, and the box itself has not moved.
    EXPECT_FALSE(monitor.HasChanged());
    EXPECT_FALSE(monitor.RemoveTarget(other));

    const Ref<StepMonitor> colour = Make<ColorEffect::TargetValueMonitor>();
    colour->Init(box);
    colour->Backup();
    BoxGraphic()->SetAlpha(0.2f);
    // Alpha is left to the opacity effect, so the colour monitor does not report it.
    EXPECT_FALSE(colour->HasChanged());
    BoxGraphic()->SetColor(Color::Red);
    EXPECT_TRUE(colour->HasChanged());
}

TEST_F(BlendEffects, EachKindsMonitorWatchesOnlyWhatItAnimates) {
    Effect<ScaleEffect>("ScaleEffect", "");
    // The monitor must stay quiet after the ignored step and report a change after the watched
    // one.
    struct Case {
        const char* kind;
        Ref<StepMonitor> monitor;
        std::function<void()> ignored;
        std::function<void()> watched;
    };
    // This step and the next two work from the present state, because several cases share them on
    // the same box. Setting a fixed value would change nothing the second time, and a monitor
    // would rightly stay quiet.
    const auto scale = [&] { box->SetLocalScale(box->LocalScale() * 2); };
    const auto move = [&] { box->SetPosition(box->Position() + Vector3(5, 0, 0)); };
    const auto turn = [&] { box->SetLocalRotation(box->LocalRotation() * Quaternion::Euler(0, 0, 30)); };
    const std::vector<Case> cases{
        {"position", Make<PositionEffect>()->CreateTargetMonitor(), scale, move},
        {"transform scale", Make<TransformEffect>()->CreateTargetMonitor(), [] {}, scale},
        {"transform rotation", Make<TransformEffect>()->CreateTargetMonitor(), [] {}, turn},
        {"scale", Make<ScaleEffect>()->CreateTargetMonitor(), turn, scale},
        {"rotation", Make<RotationEffect>()->CreateTargetMonitor(), move, turn},
        {"anchors", Make<AnchorsEffect>()->CreateTargetMonitor(), scale,
         [&] { AnchorUtility::SetAnchors(box, {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0}); }},
        {"opacity", Make<OpacityEffect>()->CreateTargetMonitor(), [&] { BoxGraphic()->SetColor(Color(0, 1, 0, 1)); },
         [&] { BoxGraphic()->SetAlpha(0.5f); }},
        {"enabler", Make<VelderEntityEnablerEffect>()->CreateTargetMonitor(), move,
         [&] { box->Entity()->SetActive(!box->Entity()->IsActiveSelf()); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.monitor) << c.kind;
        c.monitor->Init(box);
        // Taken anew for each case, since the box still carries the changes of the cases before.
        c.monitor->Backup();
        c.ignored();
        EXPECT_FALSE(c.monitor->HasChanged()) << c.kind;
        c.watched();
        EXPECT_TRUE(c.monitor->HasChanged()) << c.kind;
    }
    // A uniform effect offers no monitor, so callers have to expect null.
    EXPECT_FALSE(Make<UniformEffect>()->CreateTargetMonitor());

    const Ref<StepMonitor> enabler = Make<VelderEntityEnablerEffect>()->CreateTargetMonitor();
    // Called without Init, so there is no target: remembering and comparing must both cope with
    // that.
    enabler->Backup();
    EXPECT_FALSE(enabler->HasChanged()) << "without a target";
    const Ref<StepMonitor> opacity = Make<OpacityEffect>()->CreateTargetMonitor();
    opacity->Init(VelderEntity::Create("Bare")->GetTransform());
    opacity->Backup();
    EXPECT_FALSE(opacity->HasChanged()) << "without a graphic";
}

TEST_F(BlendEffects, AGivenMonitorBecomesTheOnlyOneAndNamesTheKind) {
    Effect<ScaleEffect>("ScaleEffect", "");
    const Ref<Transform> other = Widget("Canvas");
    MultiTargetValueMonitor monitor;
    monitor.Init({box, other}, TypeOf<ScaleEffect::TargetValueMonitor>());
    EXPECT_EQ(monitor.MonitorType(), &TypeOf<ScaleEffect::TargetValueMonitor>());

    const Ref<StepMonitor> position = Make<PositionEffect::TargetValueMonitor>();
    // Drops both scale monitors, the box's included, and sets the target of the new one to the
    // transform given here.
    monitor.AddMonitor(other, position);
    ASSERT_EQ(monitor.TargetMonitors().size(), 1u);
    EXPECT_EQ(monitor.TargetMonitors()[0], position);
    EXPECT_EQ(position->Target, other);
    EXPECT_EQ(monitor.MonitorType(), &TypeOf<PositionEffect::TargetValueMonitor>());
    monitor.Backup();
    box->SetLocalScale({4, 4, 4});
    // The box is no longer watched, so its new scale goes unnoticed.
    EXPECT_FALSE(monitor.HasChanged());

    // Without a monitor type the old monitors are cleared and no new ones are made.
    monitor.Init(box, nullptr);
    EXPECT_TRUE(monitor.TargetMonitors().empty());
}

TEST_F(BlendEffects, ACopyTakesItsOwnCurveAndTheEndsOfTheEaseAreItsFirstAndLastValues) {
    const Ref<ScaleEffect> effect = Effect<ScaleEffect>("ScaleEffect", "_startValue: 1, _endValue: 2");
    EXPECT_FLOAT_EQ(effect->GetStartBlendValue(), 0);
    EXPECT_FLOAT_EQ(effect->GetEndBlendValue(), 1);
    effect->SetUseEaseCustom(true);
    effect->SetEaseCustom({{0, 0.2f}, {0.5f, 0.5f}, {1, 0.9f}});
    // A custom curve need not run from 0 to 1; the blend starts and ends at its first and last
    // points.
    EXPECT_FLOAT_EQ(effect->GetStartBlendValue(), 0.2f);
    EXPECT_FLOAT_EQ(effect->GetEndBlendValue(), 0.9f);
    // Set while the custom curve is in use, to show that a copy takes the named ease as well as
    // the curve.
    effect->SetEaseType(Tessaro::Utils::EaseType::OutBack);

    const Ref<ScaleEffect> copy = Make<ScaleEffect>();
    copy->Copy(*effect);
    EXPECT_EQ(copy->Target(), box);
    EXPECT_TRUE(copy->UseEaseCustom());
    EXPECT_EQ(copy->EaseType(), Tessaro::Utils::EaseType::OutBack);
    // Turns over the original's curve after the copy was made; a shared one would no longer start
    // at 0.2 in the copy.
    effect->Invert(true);
    EXPECT_FLOAT_EQ(copy->EaseCustom()[0].y, 0.2f) << "the copy has a curve of its own";

    // A group is a different kind of step, and copying from it is refused with an exception.
    EXPECT_THROW(copy->Copy(*Make<Group>()), InvalidCastException);
    EXPECT_FLOAT_EQ(Make<CallbackEffect>()->GetFixedDuration(), 0.25f);
}

} // namespace

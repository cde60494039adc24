/*
 * Blends scale, rotation, anchors, colour, opacity and material uniforms between a stored start
 * and end, and writes the result to the target. `Read` goes the other way and gives the target's
 * present value. The colour, opacity and uniform effects reach their graphic through a
 * `GraphicLookup`, which remembers it in play mode, and outside play mode they make the editor
 * redraw after a change. The monitors keep a copy of the target's values in `Backup` and compare
 * with it in `HasChanged`.
 */
#include "framework/ui/animation/effects/blend/value_effects.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/material.h"
#include "engine/scene/transform.h"
#include "framework/ui/animation/anchors/graphic_object.h"

#include <limits>

namespace Tessaro::GUIAnimation {

using namespace Velder;

namespace {

constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();

bool Differ(float a, float b) {
    // For colour channels this means any difference at all: neighbouring floats just below 1 are
    // about 6e-8 apart, while the bound is about 1.4e-45.
    return std::abs(a - b) > kSmallestFloat;
}

Quaternion NormalizedLerpUnclamped(Quaternion from, Quaternion to, float t) {
    // The shorter way round.
    const float sign = Quaternion::Dot(from, to) < 0 ? -1.f : 1.f;
    // A quaternion and its negative are the same rotation, so the sign changes the path and not
    // the end. From (0, 0, 0, 1) to (0, 0, 0, -1) the sign is -1 and every blend stays at the
    // start; without it, the middle would be all zeros, which has no direction to normalise.
    // Blending by component shortens the quaternion, hence the normalising.
    const Quaternion blended{from.x + (sign * to.x - from.x) * t, from.y + (sign * to.y - from.y) * t,
                             from.z + (sign * to.z - from.z) * t, from.w + (sign * to.w - from.w) * t};
    return blended.Normalized();
}

/// The editor of a preview redraws what is switched off and on.
void Redraw(Effect& effect, bool playMode) {
    if (!playMode) {
        const Ref<VelderEntity> entity = effect.Entity();
        entity->SetActive(false);
        entity->SetActive(true);
    }
}

} // namespace

void UniformValues::Describe(TypeBuilder<UniformValues>& type) {
    // Decides which of the three pairs below is blended and saved; the other two are carried along
    // unused.
    type.Field("ValueType", &UniformValues::ValueType);
    type.Field("UniformName", &UniformValues::UniformName);
    type.Field("IntStartValue", &UniformValues::IntStartValue);
    type.Field("IntEndValue", &UniformValues::IntEndValue);
    type.Field("FloatStartValue", &UniformValues::FloatStartValue);
    type.Field("FloatEndValue", &UniformValues::FloatEndValue);
    type.Field("VectorStartValue", &UniformValues::VectorStartValue);
    type.Field("VectorEndValue", &UniformValues::VectorEndValue);
}

void ScaleEffect::Describe(TypeBuilder<ScaleEffect>& type) {
    type.Field("_startValue", &ScaleEffect::_startValue);
    type.Field("_endValue", &ScaleEffect::_endValue);
}
VELDER_REGISTER(ScaleEffect);
VELDER_REGISTER(ScaleEffect::TargetValueMonitor);

void RotationEffect::Describe(TypeBuilder<RotationEffect>& type) {
    type.Field("_startValue", &RotationEffect::_startValue);
    type.Field("_endValue", &RotationEffect::_endValue);
}
VELDER_REGISTER(RotationEffect);
VELDER_REGISTER(RotationEffect::TargetValueMonitor);

void AnchorsEffect::Describe(TypeBuilder<AnchorsEffect>& type) {
    type.Field("_startValue", &AnchorsEffect::_startValue);
    type.Field("_endValue", &AnchorsEffect::_endValue);
}
VELDER_REGISTER(AnchorsEffect);
VELDER_REGISTER(AnchorsEffect::TargetValueMonitor);

void ColorEffect::Describe(TypeBuilder<ColorEffect>& type) {
    type.Field("_startValue", &ColorEffect::_startValue);
    type.Field("_endValue", &ColorEffect::_endValue);
}
VELDER_REGISTER(ColorEffect);
VELDER_REGISTER(ColorEffect::TargetValueMonitor);

void OpacityEffect::Describe(TypeBuilder<OpacityEffect>& type) {
    type.Field("_startValue", &OpacityEffect::_startValue);
    type.Field("_endValue", &OpacityEffect::_endValue);
}
VELDER_REGISTER(OpacityEffect);
VELDER_REGISTER(OpacityEffect::TargetValueMonitor);

void UniformEffect::Describe(TypeBuilder<UniformEffect>& type) {
    type.Field("_values", &UniformEffect::_values);
}
VELDER_REGISTER(UniformEffect);

// Scale

ScaleEffect::ScaleEffect() {
    // Natural size at both ends, so data that gives only one of them scales from or to 1.
    _startValue = _endValue = Vector3::One;
}

void ScaleEffect::OnBlend(float blend) {
    if (_target) {
        // A blend above 1 overshoots: from 0.6 to 1, a blend of 1.1 gives 1.04.
        _target->SetLocalScale(Vector3::LerpUnclamped(_startValue, _endValue, blend));
    }
}

Vector3 ScaleEffect::Read() {
    // Needs a target; there is no check here.
    return _target->LocalScale();
}

void ScaleEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Scale = Target->LocalScale();
    }
}

bool ScaleEffect::TargetValueMonitor::HasChanged() {
    return Target && !(Target->LocalScale() == Scale);
}

// Rotation

void RotationEffect::OnBlend(float blend) {
    if (_target) {
        // Works on the local rotation, whereas `TransformEffect` turns its target in world space.
        _target->SetLocalRotation(NormalizedLerpUnclamped(_startValue, _endValue, blend));
    }
}

Quaternion RotationEffect::Read() {
    return _target->LocalRotation();
}

void RotationEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Rotation = Target->LocalRotation();
    }
}

bool RotationEffect::TargetValueMonitor::HasChanged() {
    return Target && !(Target->LocalRotation() == Rotation);
}

// Anchors

void AnchorsEffect::OnBlend(float blend) {
    if (!_target) {
        return;
    }
    const auto lerp = [blend](Vector2 from, Vector2 to) { return Vector2::LerpUnclamped(from, to, blend); };
    // The place and size of a rect depend on anchors and offsets together, so all four are blended
    // alike and set in one call. If the minimum anchor goes from x 0 to 0.5 and its offset from 20
    // to 0, a blend of 0.5 gives 0.25 and 10.
    AnchorUtility::SetAnchors(
        _target, lerp(_startValue.AnchorMin, _endValue.AnchorMin), lerp(_startValue.AnchorMax, _endValue.AnchorMax),
        lerp(_startValue.OffsetMin, _endValue.OffsetMin), lerp(_startValue.OffsetMax, _endValue.OffsetMax));
}

AnchorEffectProps AnchorsEffect::Read() {
    AnchorEffectProps props;
    props.Save(_target);
    return props;
}

void AnchorsEffect::SetCurrentPosition() {
    if (_target) {
        // Changes the target itself. The stored start and end stay as they are until they are
        // saved again.
        AnchorUtility::SetAnchors(_target, nullptr, AnchorMode::CurrentPosition, false);
    }
}

void AnchorsEffect::TargetValueMonitor::Backup() {
    if (Target) {
        AnchorUtility::GetAnchors(Target, AnchorsMin, AnchorsMax, OffsetsMin, OffsetsMax);
    }
}

bool AnchorsEffect::TargetValueMonitor::HasChanged() {
    if (!Target) {
        return false;
    }
    Vector2 min, max, offsetMin, offsetMax;
    AnchorUtility::GetAnchors(Target, min, max, offsetMin, offsetMax);
    return !(min == AnchorsMin) || !(max == AnchorsMax) || !(offsetMin == OffsetsMin) || !(offsetMax == OffsetsMax);
}

// Graphics

Ref<IGraphicObject> GraphicLookup::Find(const Ref<Transform>& target, bool playMode) {
    if (!target) {
        return nullptr;
    }
    // Outside play mode the hierarchy may be edited between two calls, so it is searched each
    // time.
    if (!playMode) {
        return GraphicObjectLoader::Load(target, true);
    }
    // Searched again when the target is another one, and also as long as no graphic was found, so
    // one added later is picked up. Once found, a graphic is kept for that target even if another
    // is put before it.
    if (!_graphic || _foundOn != target) {
        _graphic = GraphicObjectLoader::Load(target, true);
        _foundOn = target;
    }
    return _graphic;
}

ColorEffect::ColorEffect() {
    _startValue = _endValue = Color::White;
}

void ColorEffect::OnBlend(float blend) {
    if (const Ref<IGraphicObject> graphic = _graphic.Find(_target, IsPlayMode())) {
        // `SetColor` multiplies the alpha into the graphic's own, so with opaque colours at both
        // ends the opacity is left to whatever else sets it.
        graphic->SetColor(Color::Lerp(_startValue, _endValue, blend));
        Redraw(*this, IsPlayMode());
    }
}

Color ColorEffect::Read() {
    return _graphic.Find(_target, IsPlayMode())->Color();
}

void ColorEffect::SaveValuesAt(float localTimeNormalized) {
    // `Read` uses the graphic without a check, so without one nothing is saved and the stored
    // values stay.
    if (_graphic.Find(_target, IsPlayMode())) {
        ValueEffect::SaveValuesAt(localTimeNormalized);
    }
}

void ColorEffect::SaveValues() {
    if (_graphic.Find(_target, IsPlayMode())) {
        ValueEffect::SaveValues();
    }
}

void ColorEffect::TargetValueMonitor::Backup() {
    if (const Ref<IGraphicObject> graphic = GraphicObjectLoader::Load(Target, true)) {
        Color = graphic->Color();
    }
}

bool ColorEffect::TargetValueMonitor::HasChanged() {
    // `Load` gives null for a null target, so this covers a missing target and a missing graphic
    // alike.
    const Ref<IGraphicObject> graphic = GraphicObjectLoader::Load(Target, true);
    if (!graphic) {
        return false;
    }
    const Velder::Color now = graphic->Color();
    // Alpha is left out: a change in opacity alone is not a change of colour, and the monitor of
    // `OpacityEffect` watches it.
    return Differ(now.r, Color.r) || Differ(now.g, Color.g) || Differ(now.b, Color.b);
}

OpacityEffect::OpacityEffect() {
    // Opaque at both ends, so data with only `_startValue: 0` fades from 0 to 1.
    _startValue = _endValue = 1;
}

void OpacityEffect::OnBlend(float blend) {
    if (const Ref<IGraphicObject> graphic = _graphic.Find(_target, IsPlayMode())) {
        graphic->SetAlpha(Maths::Lerp(_startValue, _endValue, blend));
        Redraw(*this, IsPlayMode());
    }
}

float OpacityEffect::Read() {
    return _graphic.Find(_target, IsPlayMode())->Alpha();
}

void OpacityEffect::SaveValuesAt(float localTimeNormalized) {
    // As for colour, `Read` needs a graphic to be there.
    if (_graphic.Find(_target, IsPlayMode())) {
        ValueEffect::SaveValuesAt(localTimeNormalized);
    }
}

void OpacityEffect::SaveValues() {
    if (_graphic.Find(_target, IsPlayMode())) {
        ValueEffect::SaveValues();
    }
}

void OpacityEffect::TargetValueMonitor::Backup() {
    if (const Ref<IGraphicObject> graphic = GraphicObjectLoader::Load(Target, true)) {
        Alpha = graphic->Alpha();
    }
}

bool OpacityEffect::TargetValueMonitor::HasChanged() {
    const Ref<IGraphicObject> graphic = GraphicObjectLoader::Load(Target, true);
    return graphic && Differ(graphic->Alpha(), Alpha);
}

// Uniforms

void UniformValues::Invert() {
    // All three pairs are swapped whatever the type, so the entry stays consistent if its type is
    // changed afterwards.
    std::swap(IntStartValue, IntEndValue);
    std::swap(FloatStartValue, FloatEndValue);
    std::swap(VectorStartValue, VectorEndValue);
}

// Saving passes false, so that merely reading values does not give the graphic a material of its
// own. Inside the class this method hides the type of the same name, hence `Velder::Material`.
Ref<Material> UniformEffect::Material(bool toChange) {
    const Ref<IGraphicObject> graphic = _graphic.Find(_target, IsPlayMode());
    if (!graphic) {
        return nullptr;
    }
    // Other graphics may draw with the same material: the one that this effect changes is the target's own.
    return toChange ? graphic->OwnMaterial() : graphic->Material();
}

void UniformEffect::OnBlend(float blend) {
    const Ref<Velder::Material> material = Material(true);
    if (!material) {
        return;
    }
    // Clamped, unlike scale and position, so easings that overshoot stop at the end value: from 0
    // to 2, a blend of 1.1 gives 2 and not 2.2.
    const float t = Maths::Clamp01(blend);
    for (const UniformValues& entry : _values) {
        // A uniform that the material lacks is passed over, and the remaining entries are still
        // applied.
        if (!material->HasProperty(entry.UniformName)) {
            continue;
        }
        switch (entry.ValueType) {
        case UniformValueType::Float:
            material->SetFloat(entry.UniformName, Maths::Lerp(entry.FloatStartValue, entry.FloatEndValue, t));
            break;
        case UniformValueType::Integer:
            // Blended as floats and rounded to the nearest integer: from 0 to 3, 0.4 gives 1.2 and
            // so 1, and 0.6 gives 1.8 and so 2. Beyond 16777216 a float no longer holds every
            // integer, so larger values may be off.
            material->SetInt(entry.UniformName,
                             Maths::RoundToInt(Maths::Lerp(static_cast<float>(entry.IntStartValue),
                                                           static_cast<float>(entry.IntEndValue), t)));
            break;
        case UniformValueType::Vector:
            material->SetVector(entry.UniformName,
                                entry.VectorStartValue + (entry.VectorEndValue - entry.VectorStartValue) * t);
            break;
        }
    }
    Redraw(*this, IsPlayMode());
}

void UniformEffect::SaveValuesAt(float localTimeNormalized) {
    const Ref<Velder::Material> material = _target ? Material(false) : nullptr;
    // Without a target, a graphic or a material the stored values are left as they were.
    if (!material) {
        return;
    }
    // The same split as for pivots: below 0.5 is the start, 0.5 and above the end.
    const bool start = localTimeNormalized < 0.5f;
    for (UniformValues& entry : _values) {
        switch (entry.ValueType) {
        case UniformValueType::Float:
            (start ? entry.FloatStartValue : entry.FloatEndValue) = material->GetFloat(entry.UniformName);
            break;
        case UniformValueType::Integer:
            (start ? entry.IntStartValue : entry.IntEndValue) = material->GetInt(entry.UniformName);
            break;
        case UniformValueType::Vector:
            (start ? entry.VectorStartValue : entry.VectorEndValue) = material->GetVector(entry.UniformName);
            break;
        }
    }
}

void UniformEffect::SetOrCreateDefaultValues() {
    // Both ends get the material's present values, so the effect changes nothing until one of them
    // is edited.
    SaveValuesAt(0);
    SaveValuesAt(1);
}

int UniformEffect::CreateUniforms(int numUniforms) {
    for (int i = 0; i < numUniforms; ++i) {
        _values.emplace_back();
    }
    // Gives the new total and not the number added: 3 more on top of 2 gives 5. A count of zero or
    // less adds none.
    return static_cast<int>(_values.size());
}

int UniformEffect::RemoveUniforms(int numUniforms) {
    // Takes entries from the back and stops when the list is empty, so removing 5 of 2 leaves 0.
    for (int i = 0; i < numUniforms && !_values.empty(); ++i) {
        _values.pop_back();
    }
    return static_cast<int>(_values.size());
}

void UniformEffect::Invert(bool invertTime) {
    // The base inverts what it holds itself; the start and end values live in the entries and are
    // swapped here.
    BlendEffect::Invert(invertTime);
    for (UniformValues& entry : _values) {
        entry.Invert();
    }
}

void UniformEffect::Copy(Step& other) {
    UniformEffect& same = SameKind(*this, other);
    BlendEffect::Copy(other);
    CopyActionValues(same);
}

void UniformEffect::CopyActionValues(Effect& other) {
    // Replaces the whole list, so entries that only this effect had are gone.
    _values = SameKind(*this, other)._values;
}

} // namespace Tessaro::GUIAnimation

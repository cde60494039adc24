/*
 * Effects that hold a start and an end and move their target between the two. OnBlend receives the
 * eased value from BlendEffect's OnUpdate or OnReset and writes to the target; Read goes the other
 * way and fills the stored values. The kinds built on ValueEffect inherit saving, inverting and
 * copying from it, while UniformEffect keeps a list of entries and declares its own versions.
 * ColorEffect, OpacityEffect and UniformEffect each hold a GraphicLookup, since what they change
 * belongs to a graphic and not to the transform itself.
 */
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/quaternion.h"
#include "framework/ui/animation/anchors/anchor_utility.h"
#include "framework/ui/animation/effects/effect.h"
#include "framework/ui/animation/effects/step_monitor.h"

namespace Velder {
class Material;
}

namespace Tessaro::GUIAnimation {

class IGraphicObject;

/// A blend effect that keeps its start and end as plain values.
template <class V>
class ValueEffect : public BlendEffect {
public:
    const V& StartValue() const { return _startValue; }
    void SetStartValue(const V& value) { _startValue = value; }
    const V& EndValue() const { return _endValue; }
    void SetEndValue(const V& value) { _endValue = value; }

    // The half decides which end is written: 0.49 stores into the start, 0.5 already into the end.
    // Without a target both keep what they had.
    void SaveValuesAt(float localTimeNormalized) override {
        if (_target) {
            (localTimeNormalized < 0.5f ? _startValue : _endValue) = Read();
        }
    }
    void SaveValues() override {
        if (_target) {
            // One Read serves both ends, so they come out equal and a blend has no distance to
            // cover until one of them is changed.
            _startValue = _endValue = Read();
        }
    }
    // The arguments 0 and 1 fall on either side of the 0.5 limit, so both ends are filled. The
    // calls are virtual: a kind that overrides SaveValuesAt changes this method too. The target
    // has to be set first, as EffectsGroup::CreateAction does.
    void SetOrCreateDefaultValues() override {
        SaveValuesAt(0);
        SaveValuesAt(1);
    }
    void Invert(bool invertTime) override {
        BlendEffect::Invert(invertTime);
        // Values and easing turn together: an effect from 2 to 5 then goes from 5 to 2, with the
        // custom curve already reversed by the base call.
        std::swap(_startValue, _endValue);
    }
    void CopyActionValues(Effect& other) override {
        // SameKind throws before anything is assigned, so a refused copy leaves both values as
        // they were. It compares exact types, because two kinds with the same V would both pass
        // the cast.
        ValueEffect& same = SameKind(*this, other);
        _startValue = same._startValue;
        _endValue = same._endValue;
    }
    void Copy(Step& other) override {
        // Checked before BlendEffect::Copy, which by itself accepts other kinds of effect and
        // would already have changed target and easing when the mismatch came to light.
        ValueEffect& same = SameKind(*this, other);
        BlendEffect::Copy(other);
        CopyActionValues(same);
    }
    void OnRemoved() override {}

protected:
    /// The target's current value; only called with a target.
    virtual V Read() = 0;

    // Neither end has an initialiser here. A V without a default constructor, such as float, must
    // get its first value from the derived constructor, a setter or a save before it is read.
    V _startValue;
    V _endValue;
};

class ScaleEffect final : public ValueEffect<Velder::Vector3> {
public:
    static void Describe(Velder::TypeBuilder<ScaleEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Vector3 Scale;
    };

    ScaleEffect();

    void OnBlend(float blend) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }
    void RemoveAnchors() {}
    void SetAnchors() {}

private:
    // Private here, yet ValueEffect's savers can call it, because access is checked where the
    // virtual method is declared.
    Velder::Vector3 Read() override;
};

// Declares no constructor, so both ends begin as a default Velder::Quaternion until they are set
// or saved.
class RotationEffect final : public ValueEffect<Velder::Quaternion> {
public:
    static void Describe(Velder::TypeBuilder<RotationEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Quaternion Rotation;
    };

    void OnBlend(float blend) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }
    void RemoveAnchors() {}
    void SetAnchors() {}

private:
    Velder::Quaternion Read() override;
};

/// Moves a rectangle's anchors and offsets, all four at once.
class AnchorsEffect final : public ValueEffect<AnchorEffectProps> {
public:
    static void Describe(Velder::TypeBuilder<AnchorsEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Vector2 AnchorsMin;
        Velder::Vector2 AnchorsMax;
        Velder::Vector2 OffsetsMin;
        Velder::Vector2 OffsetsMax;
    };

    void OnBlend(float blend) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }
    /// Pins the target where it stands.
    void SetCurrentPosition();

private:
    AnchorEffectProps Read() override;
    // The target's anchors are the values themselves; there are none of its own to drop.
    void DoRemoveTargetAnchors() {}
};

/// Finds the first UI graphic at or below an effect's target: once while playing, at every use in a preview.
class GraphicLookup {
public:
    Velder::Ref<IGraphicObject> Find(const Velder::Ref<Velder::Transform>& target, bool playMode);

private:
    Velder::Ref<IGraphicObject> _graphic;
    // Weak, unlike `_graphic`, so that remembering the target does not keep it alive.
    Velder::Weak<Velder::Transform> _foundOn;
};

class ColorEffect final : public ValueEffect<Velder::Color> {
public:
    static void Describe(Velder::TypeBuilder<ColorEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        Velder::Color Color;
    };

    ColorEffect();

    /// The blended alpha multiplies the graphic's own.
    void OnBlend(float blend) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }
    // Replaces the template's choice of an end; SetOrCreateDefaultValues still arrives here, first
    // with 0 and then with 1.
    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;

private:
    Velder::Color Read() override;

    // Held by value, so effects on the same target do not share a lookup.
    GraphicLookup _graphic;
};

class OpacityEffect final : public ValueEffect<float> {
public:
    static void Describe(Velder::TypeBuilder<OpacityEffect>& type);

    class TargetValueMonitor final : public StepMonitor {
    public:
        void Backup() override;
        bool HasChanged() override;

        float Alpha = 1;
    };

    OpacityEffect();

    void OnBlend(float blend) override;
    Velder::Ref<StepMonitor> CreateTargetMonitor() override { return Velder::Make<TargetValueMonitor>(); }
    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;

private:
    float Read() override;

    GraphicLookup _graphic;
};

// Each enumerator has its own pair of start and end fields in UniformValues; a new one needs a
// pair there too.
enum class UniformValueType { Float, Integer, Vector };

/// One property of a material, from a start value to an end value.
struct UniformValues {
    static void Describe(Velder::TypeBuilder<UniformValues>& type);

    // Assigns the whole struct, name and type included, so a field added later is copied without a
    // change here.
    void Copy(const UniformValues& other) { *this = other; }
    void Invert();

    // The pairs are stored side by side, so switching the type does not overwrite the numbers of
    // the other types.
    UniformValueType ValueType = UniformValueType::Float;
    std::string UniformName = "_Blend";
    int IntStartValue = 1;
    int IntEndValue = 1;
    float FloatStartValue = 1;
    float FloatEndValue = 1;
    Velder::Vector4 VectorStartValue;
    Velder::Vector4 VectorEndValue;
};

/// Blends named properties of the material of its target's graphic.
class UniformEffect final : public BlendEffect {
public:
    static void Describe(Velder::TypeBuilder<UniformEffect>& type);

    // Gives the list itself, so edits reach the effect at once. References to entries do not
    // survive growth of the vector.
    std::vector<UniformValues>& Values() { return _values; }
    /// Both give the new number of entries.
    int CreateUniforms(int numUniforms);
    int RemoveUniforms(int numUniforms);

    void OnBlend(float blend) override;
    void SaveValuesAt(float localTimeNormalized) override;
    void SetOrCreateDefaultValues() override;
    void Invert(bool invertTime) override;
    void Copy(Step& other) override;
    void CopyActionValues(Effect& other) override;
    void OnRemoved() override {}

private:
    /// `toChange` gives the target's own copy, made on first use.
    Velder::Ref<Velder::Material> Material(bool toChange);

    std::vector<UniformValues> _values;
    GraphicLookup _graphic;
};

} // namespace Tessaro::GUIAnimation

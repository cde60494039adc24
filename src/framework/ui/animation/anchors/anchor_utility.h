#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <array>
#include <string>

namespace Velder {
class RectTransform;
class Transform;
class VelderEntity;
template <class T>
class TypeBuilder;
} // namespace Velder

namespace Tessaro::GUIAnimation {

/// How a pivot of a positional effect is tied to the layout around it.
enum class AnchorMode { Disabled, CurrentPosition, ClosestSide, Custom };

/// The anchors and offsets that a pivot is given when it is anchored.
struct AnchorProperties {
    static void Describe(Velder::TypeBuilder<AnchorProperties>& type);

    void Copy(const AnchorProperties& other) { *this = other; }

    Velder::Vector2 AnchorMin{0.5f, 0.5f};
    Velder::Vector2 AnchorMax{0.5f, 0.5f};
    Velder::Vector2 OffsetMin;
    Velder::Vector2 OffsetMax;
};

/// A rectangle's place in its parent, as the anchors effect moves it.
struct AnchorEffectProps {
    static void Describe(Velder::TypeBuilder<AnchorEffectProps>& type);

    void Copy(const AnchorEffectProps& other) { *this = other; }
    /// Reads the rectangle of that transform; a plain transform leaves the values alone.
    void Save(const Velder::Ref<Velder::Transform>& trans);

    Velder::Vector2 AnchorMin{0, 0.5f};
    Velder::Vector2 AnchorMax{1, 0.5f};
    Velder::Vector2 OffsetMin;
    Velder::Vector2 OffsetMax;
};

/// Reads and writes the anchors and offsets of rectangles, and pins a rectangle to where it stands or to the side of
/// its parent that it is nearest to, so that it keeps that place on every screen size.
namespace AnchorUtility {

/// Anchor min, anchor max, offset min and offset max.
using AnchorValues = std::array<Velder::Vector2, 4>;

bool GetAnchors(const Velder::Ref<Velder::Transform>& trans, Velder::Vector2& anchorsMin, Velder::Vector2& anchorsMax,
                Velder::Vector2& offsetsMin, Velder::Vector2& offsetsMax);
/// Writes the four values in that order and gives back what the rectangle then holds.
AnchorValues SetAnchors(const Velder::Ref<Velder::Transform>& trans, Velder::Vector2 anchorsMin,
                        Velder::Vector2 anchorsMax, Velder::Vector2 offsetsMin, Velder::Vector2 offsetsMax);
/// Anchors it by the mode, keeping its rectangle in place.
AnchorValues SetAnchors(const Velder::Ref<Velder::Transform>& trans, const Velder::Ref<Velder::Transform>& transParent,
                        AnchorMode anchorsMode, bool isRecursive);
/// Gives it these anchors, keeping its rectangle in place.
AnchorValues SetAnchors(const Velder::Ref<Velder::Transform>& trans, const Velder::Ref<Velder::Transform>& transParent,
                        Velder::Vector2 anchorMin, Velder::Vector2 anchorMax, bool isRecursive);
/// Anchors it to the whole parent; the offsets stay.
void SetStretchedAnchors(const Velder::Ref<Velder::Transform>& trans);

Velder::Ref<Velder::RectTransform> CreatePivotTransform(const std::string& name);
/// A pivot stretched over whatever it is put under.
Velder::Ref<Velder::RectTransform> CreateParentTransform(const std::string& name);
Velder::Ref<Velder::Transform> ConvertTransformToRectTransform(const Velder::Ref<Velder::Transform>& trans);
bool CanBeAnchored(const Velder::Ref<Velder::VelderEntity>& go);
bool CanBeAnchorParent(const Velder::Ref<Velder::VelderEntity>& go);
/// The scale factor of the first canvas of the scene, on both axes.
Velder::Vector2 GetCanvasScale();
Velder::Ref<Velder::Transform> GetAnchorParent(const Velder::Ref<Velder::Transform>& trans);
bool IsFullyAnchored(const Velder::Ref<Velder::Transform>& trans);
Velder::Vector3 GetNormalizedPosition(Velder::Vector3 position, const Velder::Ref<Velder::Transform>& root);
/// Neither conversion exists: both throw.
Velder::Vector2 ToPixels(Velder::Vector2 clipSpace);
Velder::Vector2 ToClipSpace(Velder::Vector2 pixels, const Velder::Ref<Velder::VelderEntity>& obj);

// Anchors are computed when they are set, so there is nothing to keep up to date.
inline void Update(const Velder::Ref<Velder::Transform>&, bool) {}
inline void RemoveAnchors(const Velder::Ref<Velder::Transform>&, bool) {}
inline void UpdateAndRemoveAnchors(const Velder::Ref<Velder::Transform>&, bool) {}
inline void UpdateAndSetAnchorsToUpdateOnEnable(const Velder::Ref<Velder::Transform>&, bool) {}
inline void SetToAnchoredPosition(const Velder::Ref<Velder::Transform>&, Velder::Vector2) {}
inline void GetNormalizedPositionSize(const Velder::Ref<Velder::Transform>&, Velder::Vector2&, Velder::Vector2&) {}

} // namespace AnchorUtility

} // namespace Tessaro::GUIAnimation

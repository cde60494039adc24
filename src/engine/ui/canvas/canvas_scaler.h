#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class RectTransform;

/// Scales the root canvas beside it, so that a screen laid out for one resolution suits all others.
class CanvasScaler final : public UIBehaviour {
public:
    /// `Expand` never makes the canvas smaller than the reference in either direction, and `Shrink` never larger.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static void Describe(TypeBuilder<CanvasScaler>& type);

    float ScaleFor(Vector2 screenSize) const;
    /// On a screen held across, how tall the content's frame may stand, in the canvas's units, before its height
    /// rather than its width or the screen's shorter side sets the scale, as it grows about its middle: a window that
    /// stands taller where the screen has the room keeps the size that its texts read at. Unbounded without a frame
    /// and upright.
    float TallestContentAcross(Vector2 screenSize) const;
    /// The scale that `Expand` gives a canvas without content: what something beside the UI, such as a camera that
    /// keeps its view clear of the HUD, needs to know of the HUD's size.
    static float ExpandScale(Vector2 screenSize, Vector2 reference, float narrowestWidth);
    /// How far a screen has turned from square towards an upright tablet's 3:4: 0 on a square or landscape one, 1 on
    /// 3:4 and narrower ones, and in between in step with its width against its height. What takes another size or
    /// place upright moves there over that range, so that a screen a pixel either side of square shows the same.
    static float UprightShare(Vector2 screenSize);
    /// Whether a screen or a canvas held upright has turned further than `from` along that range. The share is taken
    /// to five decimals, so that a screen and the canvas scaled from it, whose sizes differ by a rounding, turn at the
    /// same shape: what follows the one keeps in step with what follows the other.
    static bool TurnedUpright(Vector2 screenSize, float from);
    /// How near a screen held across has come to square, the mirror of that turn: 0 on 4:3 and wider ones, 1 on a
    /// square one and on every upright one, and in between in step with its height against its width. What a square
    /// screen shows otherwise than a wide one comes in over that range, so that it does not jump at square. With
    /// `over`, two shapes as height over width, it comes in between those instead, and is 1 on every squarer one.
    static float SquareShare(Vector2 screenSize, Vector2 over = {0.75f, 1});

    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// From 0, the width, to 1, the height.
    float matchWidthOrHeight = 1;
    /// For `Expand`, when above zero and below the reference's width: an upright screen keeps the scale that its
    /// height gives against the reference until the canvas is this many units wide, and only a narrower one scales
    /// by its width, so that a phone held upright sees text and buttons near the size that they have across it.
    float narrowestWidth = 0;
    /// A window's frame, which then takes the match mode's place: on a landscape screen it keeps against the shorter
    /// side the size that the reference's shorter side gives it, as far as it fits inside the screen with
    /// `contentMargin` to spare at every edge, in units of that size; on an upright screen it takes the screen's width
    /// less those margins, as far as its height fits, so that every window stands as wide as the phone allows.
    Ref<RectTransform> content;
    /// In place of a frame, for a window of several parts: the size about the canvas's centre that they take.
    Vector2 contentSize;
    /// The size that those parts take instead on a screen taller than wide, where they stand otherwise; zero keeps
    /// `contentSize`.
    Vector2 uprightContentSize;
    float contentMargin = 24;

private:
    void OnEnable() override;
    /// The content and its children, unscaled, in the canvas's units about its centre; with `across`, as they stand
    /// across, even while they stand otherwise upright.
    Rect ContentBounds(bool across) const;
    /// How far the content reaches from the canvas's centre along each axis, in its units; zero without content.
    /// `across` asks for the reach of the shape that it takes across, even while it stands otherwise upright.
    Vector2 ContentReach(Vector2 screenSize, bool across) const;
};

} // namespace Velder

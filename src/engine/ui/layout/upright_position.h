#pragma once

#include "engine/ui/ui_behaviour.h"

#include <limits>

namespace Velder {

/// Puts its rectangle at another anchored position while its parent is taller than it is wide, as a phone held
/// upright shows it, and back at the position it woke with otherwise: what stands side by side across a screen can
/// stand one above the other upright. With a `size`, the rectangle also takes that size upright and its first one
/// across, so that a window can reach down a tall screen; along a side on which it stretches with its parent, the size
/// is what it lacks of the parent's, so a negative one gives it other margins upright. With an `anchor`, a point of the
/// parent from (0, 0) at its lower left to (1, 1) at its upper right, the position counts from there upright: a button
/// at the middle of a screen's side across can stand in a corner's row upright, as far from the corner on every tall
/// shape. With `anchorMin` and `anchorMax` instead, it takes those anchors upright, so that a picture can take a share
/// of a tall screen. With a `scale`, it also takes that scale upright, so that what a tall window has room for can
/// stand larger there. Its positions count from the parent that it woke under: lifted onto another for a while, as a
/// lesson lifts what it points at over its shade, the rectangle stays where it stands until it is back. With `screen`,
/// it follows the screen's shape rather than its parent's: a part of a window whose frame is wider than high on every
/// screen can still stand elsewhere on an upright one. With `grows`, its size and position go there from the ones
/// across step by step as the shape narrows from square to an upright tablet's, so that a window that reaches down a
/// tall screen does not jump as a screen turns upright; its scale, with a `scale`, goes there with them. With `from`, a
/// share of that turn, it keeps its place across until the shape has turned further than that, so that a layout that
/// cannot come in step by step changes at a shape where both of its forms fit, rather than at square, where a screen a
/// pixel taller than wide would show another layout than a square one. With `square`, an anchored position, across it
/// goes there from the one that it woke with step by step as the shape squares from 4:3, and keeps it from square
/// until it stands upright, where a growing one sets out from it: a button beside the middle of a wide screen's side
/// can stand clear of what the middle of a square one shows, which stands larger there. With `squareOver`, two shapes
/// as height over width, it goes there between those instead, and keeps it on every squarer one.
class UprightPosition final : public UIBehaviour {
public:
    static void Describe(TypeBuilder<UprightPosition>& type);

    bool IsUpright() const { return _upright; }
    /// How far the shape must turn from square towards an upright tablet's before it takes its upright place.
    float From() const { return _from; }
    /// The size that it woke with, which it keeps across.
    Vector2 AcrossSizeDelta() const { return _acrossSize; }
    /// The anchored position that it has across next to square, which a growing one sets out from as the shape turns
    /// upright: its square place, when it has one, or the one that it woke with.
    Vector2 AcrossPosition() const;
    /// The size delta that it gives the rectangle on the shape that it follows now: with no `size`, the one that it
    /// woke with.
    Vector2 PlacedSizeDelta() const;

    /// Takes at once the place that the parent's shape asks for, as it otherwise does at the end of each frame.
    void FollowTheParentsShape();
    /// Whether it has a `square` place to go to across.
    bool HasASquarePlace() const;

private:
    void Awake() override;
    void LateUpdate() override;
    /// Where it stands across on the shape that it follows now.
    Vector2 PlaceAcross() const;

    Weak<RectTransform> _home;

    Vector2 _position;
    /// Zero keeps the size that the rectangle has.
    Vector2 _size;
    /// Negative keeps the anchors that the rectangle has.
    Vector2 _anchor{-1, -1};
    /// Not a number keeps the position that it woke with on every shape across.
    Vector2 _square{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    /// The shapes across, as height over width, between which it goes to its square place: from 4:3 to square,
    /// unless a window needs its other place sooner, by 4:3 itself.
    Vector2 _squareOver{0.75f, 1};
    Vector2 _across;
    Vector2 _acrossSize;
    /// Zero keeps the scale that the rectangle has.
    float _scale = 0;
    bool _screen = false;
    bool _grows = false;
    float _from = 0;
    Vector3 _acrossScale{1, 1, 1};
    /// Both zero, and without an `anchor`, keep the anchors that the rectangle has.
    Vector2 _anchorMin;
    Vector2 _anchorMax;
    Vector2 _acrossAnchorMin;
    Vector2 _acrossAnchorMax;
    bool _upright = false;
    /// How far a growing one has gone from its shape across to its upright one, set anew only as that changes.
    float _share = 1;
    /// How far one with a `square` place has gone there across, set anew only as that changes.
    float _squareShare = 0;
};

} // namespace Velder

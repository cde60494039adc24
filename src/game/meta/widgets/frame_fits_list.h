#pragma once

#include "engine/ui/ui_behaviour.h"

#include <vector>

namespace Velder {
class CanvasScaler;
class RectTransform;
class RecyclingView;
}

/// Upright, takes no more of a window's height than the rows of its list need: a window that reaches down a tall
/// screen for many rows stands shorter around a few, rather than holding them at the top of an empty frame. Of several
/// lists, as under a window's tabs, the one that shows sizes the window, which glides to its new height as the tabs
/// change: a lone mission stands in a short window, and a long grid of dragons shows as many rows as the screen has
/// room for. It never grows the window beyond the height that the window's own layout gives it, or `heightAtSquare`
/// where that is more, as far as the window's canvas keeps its scale, nor shrinks it below `leastHeight`. Across, where
/// the window keeps its shape, it changes nothing, unless it has a `leastHeightAtSquare`: then it also fits the window
/// on a square screen, down to that height, coming in step by step as a screen held across narrows from 4:3 to square,
/// and upright the least height goes back to `leastHeight` as the screen narrows on to a tablet's 3:4. So a lone
/// message does not stand at the top of a square screen's tall window, and a screen a pixel either side of square shows
/// what a square one does. With `fitsAcross` it fits the window on every shape held across as well, down to
/// `leastHeightAtSquare` (or `leastHeight`): a window whose shape across says nothing of its own, as the inbox's, then
/// holds a lone message in a window only as tall as it needs at 16:9 and 4:3 too.
class FrameFitsList final : public Velder::UIBehaviour {
public:
    static void Describe(Velder::TypeBuilder<FrameFitsList>& type);

    std::vector<Velder::Ref<Velder::RecyclingView>> lists;
    float leastHeight = 0;
    /// How long, in seconds, the window takes to its new height as another list comes to show.
    float glide = 0.2f;
    /// Zero leaves the window's height across as its layout gives it.
    float leastHeightAtSquare = 0;
    /// Fits the window across on every shape, not only from 4:3 to square.
    bool fitsAcross = false;
    /// The height that the window may reach on a square screen, where it has room to stand taller than across, so
    /// that a long list shows more of its rows there. It comes in as the fit does, from 4:3 to square, and upright the
    /// window may stand as tall until its layout gives it more. Zero, or less than the layout's height, keeps that.
    float heightAtSquare = 0;
    /// Across, where the window stands a little short of what its rows need as a screen squarer than 4:3 gives it no
    /// more height at its scale, the top edge of `topRoom`, which holds the list, comes up under the window's top by as
    /// much as that, no more than `topRoomGiven`, so that the rows stand whole: a list that a square screen shows whole
    /// is not cut at its foot at 5:4 and 6:5. It comes in step by step from 4:3 and in full from 5:4 on; a list that no
    /// shape shows whole keeps its place, that it shows the list goes on.
    Velder::Ref<Velder::RectTransform> topRoom;
    float topRoomGiven = 0;

private:
    void Awake() override;
    void LateUpdate() override;
    /// The shape that the window stands in, its parent's, which turns with the screen.
    Velder::Vector2 Room() const;
    bool IsUpright() const;
    /// The height that the window's own layout gives it on this screen.
    float GivenHeight() const;
    /// How far the fit goes on this screen, from none to the whole of it.
    float Share() const;
    /// The least height that it fits the window to on this screen.
    float LeastHeight() const;
    /// The list that shows; while none does yet, as a window opens, the first that is set up.
    Velder::Ref<Velder::RecyclingView> SizingList() const;
    /// Brings the top room's edge up as far as the window, `fitted` tall, falls short of the height that its list
    /// `needs`, from where it stands `raised` above its place.
    void RaiseTopRoom(float needs, float fitted, float raised);

    /// The scaler that sizes the window's canvas by this window, whose scale its height must leave as it is.
    Velder::Weak<Velder::CanvasScaler> _scaler;
    /// The size that the window woke with: its layout's, where it has none of its own for upright screens.
    Velder::Vector2 _woke;
    /// The height that the window's layout gives it, and the one that this gave it in turn.
    float _given = -1;
    float _fitted = -1;
    /// The list that showed last, and the height that the window glides from since another came to show.
    Velder::Weak<Velder::RecyclingView> _showing;
    float _glideFrom = 0;
    float _glided = -1;
    /// The screen's size that the window was last fitted on.
    Velder::Vector2 _fittedFor;
    /// Where the top edge of `topRoom` stood as the window woke, under the window's top.
    float _topRoomWoke = 0;
};

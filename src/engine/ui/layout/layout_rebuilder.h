#pragma once

namespace Velder {
class RectTransform;
}

/// Runs layout groups and fitters, but only where something has changed.
namespace Velder::LayoutRebuilder {

/// Has the layout that the rectangle takes part in rebuilt before the frame is drawn.
void MarkLayoutForRebuild(RectTransform& rect);
/// Lays out the rectangle and all below it now.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// The same for a rectangle whose object does not show, as it will lay out once it shows: what measures it while it is
/// hidden finds it laid out for the screen as it is now.
void ForceRebuildLayoutWhileHidden(RectTransform& rect);
void RebuildMarkedLayouts();

} // namespace Velder::LayoutRebuilder

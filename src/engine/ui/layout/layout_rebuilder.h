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
void RebuildMarkedLayouts();

} // namespace Velder::LayoutRebuilder

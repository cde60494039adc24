#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Tessaro::GUIControl {

/// One record of a virtualised list. It names the cell template that shows it; the list fills in the sizes.
class UIScrollRectCellData : public Velder::Object {
public:
    UIScrollRectCellData();

    /// Unique among the records of the process.
    int UID;
    /// Into the list's `BasePrefabs`.
    int PrefabIndex = 0;
    /// The template's width and height.
    Velder::Vector2 Size;
    /// Along the list's axis, from the content's start to the end of this cell and the spacing after it.
    Velder::Vector2 AccumulatedSize;
};

} // namespace Tessaro::GUIControl

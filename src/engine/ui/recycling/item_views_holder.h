#pragma once

#include "engine/ui/rect_transform.h"

namespace Velder {

/// One live cell of a recycling list or grid. A subclass keeps handles to the views inside it.
class ItemViewsHolder : public Object {
public:
    /// Instantiates the template under `parent`, activates it and collects the views.
    void Init(const Ref<RectTransform>& itemTemplate, const Ref<RectTransform>& parent, int index);

    /// Finds the components under `root`.
    virtual void CollectViews() {}
    /// Has the cell's own layout rebuilt.
    virtual void MarkForRebuild();

    Ref<RectTransform> root;
    /// The item that it shows.
    int itemIndex = -1;
};

} // namespace Velder

/*
 * Builds a cell from its template, setting `itemIndex` and `root` and activating the copy before
 * CollectViews, so that an override can rely on them.
 */
#include "engine/ui/recycling/item_views_holder.h"

#include "engine/scene/instantiate.h"
#include "engine/ui/layout/layout_rebuilder.h"

namespace Velder {

void ItemViewsHolder::Init(const Ref<RectTransform>& itemTemplate, const Ref<RectTransform>& parent, int index) {
    itemIndex = index;
    root = Instantiate(itemTemplate, parent);
    root->Entity()->SetActive(true);
    CollectViews();
}

void ItemViewsHolder::MarkForRebuild() {
    LayoutRebuilder::MarkLayoutForRebuild(*root);
}

} // namespace Velder

/*
 * Finds messages and tags by walking the lists and comparing exact strings. The lookups read Id
 * through each entry, so the list must hold no null items.
 */
#include "game/meta/news/news_model.h"

#include "engine/core/text/format.h"

#include <algorithm>

using namespace Velder;

bool NewsItemModel::HasTag(const std::string& tag) const {
    return std::ranges::find(Tags, tag) != Tags.end();
}

Ref<NewsItemModel> NewsModel::GetItemModelById(const std::string& id) const {
    const auto found = std::ranges::find_if(NewsItems, [&](const Ref<NewsItemModel>& item) { return item->Id == id; });
    return found != NewsItems.end() ? *found : nullptr;
}

void NewsModel::RemoveItemById(const std::string& newsItemTypeId) {
    const auto found =
        std::ranges::find_if(NewsItems, [&](const Ref<NewsItemModel>& item) { return item->Id == newsItemTypeId; });
    // Only the first match goes: of two items with one id, the second is what GetItemModelById
    // returns from then on.
    if (found != NewsItems.end()) {
        NewsItems.erase(found);
    }
}

std::string NewsModel::ToString() const {
    return Format("[NewsModel: Items={0}]", NewsItems.size());
}

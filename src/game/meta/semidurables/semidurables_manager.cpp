/*
 * Grants timed items, answers questions about them and lets them expire, all on the collection
 * shared with the parsers. A grant goes from the configured kind to the collection, then to
 * tracking, then to the listeners. Expiry happens only in Update, so an item whose time is up
 * still counts as held until that runs.
 */
#include "game/meta/semidurables/semidurables_manager.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "game/meta/analytics/track_manager.h"

using namespace Velder;

Ref<SemidurableItemCollectionTypeModel> SemidurablesManager::SemidurableCollectionType() const {
    return _collection->SemidurableItemsConfig;
}

Ref<SemidurableItemTypeModel> SemidurablesManager::GetSemidurableItemType(int id) const {
    // Needs a collection that has been parsed, because parsing is what hands it the configured
    // kinds.
    return SemidurableCollectionType()->GetSemidurableItemById(id);
}

Ref<SemidurableItemModel> SemidurablesManager::GetSemidurableItemModelByResource(const std::string& key) const {
    return _collection->GetSemidurableItemByResource(key);
}

bool SemidurablesManager::IsSemidurableItemActive(const std::string& key) const {
    return _collection->IsSemidurableItemActive(key);
}

std::int64_t SemidurablesManager::GetTimestampSemidurableByResource(const std::string& key) const {
    const Ref<SemidurableItemModel> item = GetSemidurableItemModelByResource(key);
    return item ? item->TimestampFinish : 0;
}

void SemidurablesManager::ReceiveSemidurableItem(int itemId, const std::string& category,
                                                 const std::string& subcategory) {
    const Ref<SemidurableItemTypeModel> kind = GetSemidurableItemType(itemId);
    if (!kind) {
        Debug::LogError(Format("The timed item {0} is not configured", itemId));
        return;
    }
    _collection->ReceiveSemidurableItem(kind);
    // The tracked length is that of one full grant, such as 3600 in "key_3600", even where the cap
    // allowed less.
    _trackManager->TrackResource("sd", 0, 0, category, subcategory, "",
                                 Format("{0}_{1}", kind->SemidurableKey, kind->CooldownSemidurable));
    // Raised after the collection has changed, so a listener that asks for the end gets the new
    // one.
    OnSemidurableItemStarted.Raise(kind->SemidurableKey);
}

void PrivateSemidurableManager::Update() {
    // Expired items are gathered first, so that the map does not change while it is walked. The
    // references also keep each item alive for its key after it is removed.
    std::vector<Ref<SemidurableItemModel>> expired;
    for (const auto& [key, item] : _collection->SemidurableItems) {
        // The limit comes first, so that the check below judges the corrected end.
        item->LimitToTheCap();
        if (!item->IsSemidurableEnabled()) {
            expired.push_back(item);
        }
    }
    for (const Ref<SemidurableItemModel>& item : expired) {
        // Removal precedes the event, so a listener that asks whether the item is held is told no.
        _collection->RemoveItem(item);
        OnSemidurableItemFinished.Raise(item->SemidurableItemKey());
    }
}

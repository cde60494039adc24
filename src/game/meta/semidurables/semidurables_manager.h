#pragma once

#include "engine/core/event.h"
#include "game/meta/semidurables/semidurable_item_model.h"

class TrackManager;

/// Grants timed items and says which are held. Its events carry the resource key.
class SemidurablesManager : public Velder::Object {
public:
    SemidurablesManager(Velder::Ref<SemidurableItemCollectionModel> collection, Velder::Weak<TrackManager> trackManager)
        : _collection(std::move(collection)), _trackManager(std::move(trackManager)) {}

    Velder::Ref<SemidurableItemCollectionTypeModel> SemidurableCollectionType() const;
    Velder::Ref<SemidurableItemTypeModel> GetSemidurableItemType(int id) const;
    Velder::Ref<SemidurableItemModel> GetSemidurableItemModelByResource(const std::string& key) const;
    bool IsSemidurableItemActive(const std::string& key) const;
    /// When the item ends; 0 when none is held.
    std::int64_t GetTimestampSemidurableByResource(const std::string& key) const;

    /// An id that is not configured is logged and grants nothing.
    void ReceiveSemidurableItem(int itemId, const std::string& category, const std::string& subcategory);

    /// Also when an item is extended.
    Velder::Event<const std::string&> OnSemidurableItemStarted;
    Velder::Event<const std::string&> OnSemidurableItemFinished;
    Velder::Event<const std::string&> OnSemidurableItemUpdated;

protected:
    Velder::Ref<SemidurableItemCollectionModel> _collection;

private:
    Velder::Weak<TrackManager> _trackManager;
};

/// The hub's own view of the manager, through which it lets items expire.
class PrivateSemidurableManager final : public SemidurablesManager {
public:
    using SemidurablesManager::SemidurablesManager;

    void Update();
};

#pragma once

#include "game/meta/semidurables/semidurable_item_type_model.h"

/// A timed item that the player holds.
class SemidurableItemModel final : public Velder::Object {
public:
    explicit SemidurableItemModel(Velder::Ref<SemidurableItemTypeModel> kind, std::int64_t timestampFinish = 0)
        : TimestampFinish(timestampFinish), SemidurableTypeModel(std::move(kind)) {}

    const std::string& SemidurableItemKey() const { return SemidurableTypeModel->SemidurableKey; }
    int SemiDurableItemId() const { return SemidurableTypeModel->IdSemidurableItem; }
    bool IsSemidurableEnabled() const;
    /// Whether another grant would go beyond the cap.
    bool HasCooldownArriveToMaxCap() const;

    /// A finish saved under another clock, or seen after the device's clock went back, may lie further ahead than the
    /// cap allows; it is brought back within the cap of now, so that no clock gives the item for longer.
    void LimitToTheCap();
    /// Starts the item, or extends it as far as the cap allows.
    void UpdateSemidurableItem(Velder::Ref<SemidurableItemTypeModel> kind);

    std::int64_t TimestampFinish;
    Velder::Ref<SemidurableItemTypeModel> SemidurableTypeModel;
};

/// The player's timed items, one at most for each resource. An expired one is held until it is removed.
class SemidurableItemCollectionModel final : public Velder::Object {
public:
    int Count() const { return static_cast<int>(SemidurableItems.size()); }
    bool IsSemidurableItemActive(const std::string& key) const { return SemidurableItems.Contains(key); }
    Velder::Ref<SemidurableItemModel> GetSemidurableItemByResource(const std::string& key) const;
    Velder::Ref<SemidurableItemModel> GetSemidurableItemById(int id) const;

    void ReceiveSemidurableItem(const Velder::Ref<SemidurableItemTypeModel>& kind);
    void RemoveItem(const Velder::Ref<SemidurableItemModel>& item);

    Velder::OrderedMap<std::string, Velder::Ref<SemidurableItemModel>> SemidurableItems;
    Velder::Ref<SemidurableItemCollectionTypeModel> SemidurableItemsConfig;
};

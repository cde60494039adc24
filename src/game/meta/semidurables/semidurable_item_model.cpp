/*
 * Keeps the end time of each timed item and decides how far a grant moves it. A grant enters
 * through the collection, which finds or creates the item for the resource and then lets the item
 * start or extend itself. Times are absolute, so what is left is the finish less the current
 * timestamp.
 */
#include "game/meta/semidurables/semidurable_item_model.h"

#include "engine/core/maths/maths.h"
#include "framework/core/time/time_utils.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;

bool SemidurableItemModel::IsSemidurableEnabled() const {
    return Timestamp() < TimestampFinish;
}

bool SemidurableItemModel::HasCooldownArriveToMaxCap() const {
    // Seconds left plus one grant, against the cap: with 3600 left, a grant of 3600 and a cap of
    // 7200 the sum only equals the cap, so the whole grant still fits.
    return TimestampFinish + SemidurableTypeModel->CooldownSemidurable - Timestamp() >
           SemidurableTypeModel->MaxCapCooldown;
}

void SemidurableItemModel::LimitToTheCap() {
    // A first grant is not held to the cap, so one longer than the cap must not be cut here.
    const std::int64_t longest =
        std::max<std::int64_t>(SemidurableTypeModel->MaxCapCooldown, SemidurableTypeModel->CooldownSemidurable);
    TimestampFinish = std::min(TimestampFinish, Timestamp() + longest);
}

void SemidurableItemModel::UpdateSemidurableItem(Ref<SemidurableItemTypeModel> kind) {
    SemidurableTypeModel = kind;
    if (TimestampFinish <= 0) {
        TimestampFinish = Timestamp() + kind->CooldownSemidurable;
    } else if (HasCooldownArriveToMaxCap()) {
        // With a cap of 7200 and 4000 seconds left, the room is 3200 and the end moves to 7200
        // from now. An end already beyond the cap gives a negative room, which counts as 0, so a
        // grant never shortens the item.
        const auto room = static_cast<float>(kind->MaxCapCooldown - TimestampFinish + Timestamp());
        TimestampFinish += Maths::ToLong(std::max(0.f, room));
        // The room is counted in single precision, which may fall a little short of the cap on long ones.
        TimestampFinish = std::max(TimestampFinish, Timestamp() + kind->MaxCapCooldown);
    } else {
        TimestampFinish += kind->CooldownSemidurable;
    }
}

Ref<SemidurableItemModel> SemidurableItemCollectionModel::GetSemidurableItemByResource(const std::string& key) const {
    return SemidurableItems.GetOr(key);
}

Ref<SemidurableItemModel> SemidurableItemCollectionModel::GetSemidurableItemById(int id) const {
    for (const auto& [key, item] : SemidurableItems) {
        if (item->SemiDurableItemId() == id) {
            return item;
        }
    }
    return nullptr;
}

void SemidurableItemCollectionModel::ReceiveSemidurableItem(const Ref<SemidurableItemTypeModel>& kind) {
    Ref<SemidurableItemModel>& item = SemidurableItems[kind->SemidurableKey];
    if (!item) {
        // A new item has a finish of 0, which makes the update below start it from now.
        item = Make<SemidurableItemModel>(kind);
    }
    item->UpdateSemidurableItem(kind);
}

void SemidurableItemCollectionModel::RemoveItem(const Ref<SemidurableItemModel>& item) {
    SemidurableItems.Remove(item->SemidurableItemKey());
}

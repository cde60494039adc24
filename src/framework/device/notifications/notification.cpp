/*
 * Works out when a reminder fires, from a base delay and a random offset that is stored at
 * construction, so repeated `FireDelay` calls agree until `SetMaxOffset` draws again.
 */
#include "framework/device/notifications/notification.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "framework/core/random/random_utils.h"

using namespace Velder;

namespace Tessaro::Notifications {

Notification::Notification(std::int64_t fireDelay, OffsetType offsetType)
    : _fireDelay(fireDelay), _offsetType(offsetType) {
    SetMaxOffset(_defaultMaxOffset);
}

void Notification::SetMaxOffset(int seconds) {
    // The upper bound of `Range` is exclusive; the added one lets 7200 itself be drawn from a
    // maximum of 7200.
    _randomOffset = Utils::RandomUtils::Range(0, seconds + 1);
}

// A delay of 3600 with a drawn offset of 600 gives 4200 for Positive, 3000 for Negative and 3600
// for None.
std::int64_t Notification::FireDelay() const {
    switch (_offsetType) {
    case OffsetType::Positive:
        return _fireDelay + _randomOffset;
    case OffsetType::Negative:
        return _fireDelay - _randomOffset;
    case OffsetType::None:
        break;
    }
    return _fireDelay;
}

std::string Notification::ToString() const {
    return Format("Notification: -- Title: {0}-- Message: {1}  -- FireDelay: {2} -- Channel: {3}", Title, Message,
                  FireDelay(), ChannelID);
}

void NotificationChannel::Describe(TypeBuilder<NotificationChannel>& type) {
    type.Field("Identifier", &NotificationChannel::Identifier);
    type.Field("Name", &NotificationChannel::Name);
    type.Field("Description", &NotificationChannel::Description);
}

} // namespace Tessaro::Notifications

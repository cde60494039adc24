#pragma once

#include <cstdint>
#include <string>

namespace Velder {
template <class T>
class TypeBuilder;
}

namespace Tessaro::Notifications {

/// A reminder that the operating system shows some time after it is scheduled. A random offset, drawn once, keeps
/// all players from coming back in the same second.
class Notification {
public:
    enum class OffsetType { None, Negative, Positive };

    Notification(std::int64_t fireDelay, OffsetType offsetType);

    /// For the notifications made afterwards.
    static void SetDefaultMaxOffset(int seconds) { _defaultMaxOffset = seconds; }
    /// Draws the offset anew, from 0 up to and including the given seconds.
    void SetMaxOffset(int seconds);

    /// In seconds, with the offset.
    std::int64_t FireDelay() const;
    std::string ToString() const;

    std::string Title;
    std::string Message;
    std::string ChannelID;

private:
    static inline int _defaultMaxOffset = 7200;

    std::int64_t _fireDelay;
    std::int64_t _randomOffset = 0;
    OffsetType _offsetType;
};

/// A kind of notification that the player can switch off in the system's settings.
struct NotificationChannel {
    static void Describe(Velder::TypeBuilder<NotificationChannel>& type);

    std::string Identifier;
    std::string Name;
    std::string Description;
};

} // namespace Tessaro::Notifications

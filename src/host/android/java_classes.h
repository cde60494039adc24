#pragma once

/// The names of the Java classes that belong to the application itself.
namespace Host::JavaClasses {

/// Holds the static field "currentActivity".
inline constexpr const char* Player = "es.tessaro.velder.player.VelderPlayer";
inline constexpr const char* NativeCallsSender = "es.tessaro.velder.base.TQNativeCallsSender";
inline constexpr const char* PersistentAttrStorage = "es.tessaro.velder.base.PersistentAttrStorage";
inline constexpr const char* NotificationBridge = "es.tessaro.velder.notification.NotificationBridge";
inline constexpr const char* PurchaseStore = "es.tessaro.velder.purchase.TQPurchaseStore";

} // namespace Host::JavaClasses

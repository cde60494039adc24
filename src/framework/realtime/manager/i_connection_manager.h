#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"
#include "framework/realtime/manager/connection_manager_config.h"
#include "framework/realtime/wamp/wamp_types.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::Login {
class ILoginData;
}
namespace Tessaro::SocialFramework {
class IPlayerData;
}
namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Connection {

/// A notification's type, its topic and its fields.
using NotificationReceivedDelegate = Velder::Delegate<void(int, const std::string&, const WAMP::KwargsRef&)>;

/// The realtime connection to the social backend, as the social managers use it.
class IConnectionManager : public IDisposable {
public:
    /// The socket has opened; HELLO follows.
    virtual Velder::Event<>& OnConnectionStablished() = 0;
    /// A WELCOME has been handled.
    virtual Velder::Event<>& OnConnected() = 0;
    virtual Velder::Event<>& OnClosed() = 0;
    /// The WELCOME's "services".
    virtual Velder::Event<const WAMP::KwargsRef&>& OnProcessServices() = 0;
    virtual Velder::Event<const Base::Error&>& OnError() = 0;
    virtual Velder::Event<const Base::Error&>& OnRPCError() = 0;
    virtual Velder::Event<int, const std::string&, const WAMP::KwargsRef&>& OnNotificationReceived() = 0;
    virtual Velder::Event<int, const std::string&, const WAMP::KwargsRef&>& OnPendingNotification() = 0;

    virtual const ConnectionManagerConfig& Config() const = 0;
    virtual void SetConfig(const std::optional<ConnectionManagerConfig>& config) = 0;
    virtual void SetAppEvents(const Velder::Ref<AppEvents::IAppEvents>& appEvents) = 0;
    virtual void SetScheduler(const Velder::Ref<Utils::IUpdateScheduler>& scheduler) = 0;
    /// Whether a session has been welcomed.
    virtual bool IsConnected() const = 0;
    /// Seconds that a caller may wait for an answer.
    virtual float RPCTimeout() const = 0;
    virtual std::vector<std::string> Urls() const = 0;
    virtual std::optional<std::string> ConnectedUrl() const = 0;
    virtual bool DebugEnabled() const = 0;
    virtual void SetDebugEnabled(bool enabled) = 0;
    virtual Velder::Ref<Login::ILoginData> LoginData() const = 0;
    virtual void SetLoginData(const Velder::Ref<Login::ILoginData>& loginData) = 0;
    virtual Velder::Ref<SocialFramework::IPlayerData> PlayerData() const = 0;
    virtual void SetPlayerData(const Velder::Ref<SocialFramework::IPlayerData>& playerData) = 0;
    virtual Velder::Ref<Locale::Localization> Localization() const = 0;
    virtual void SetLocalization(const Velder::Ref<Locale::Localization>& localization) = 0;
    virtual Velder::Ref<Hardware::IDeviceInfo> DeviceInfo() const = 0;
    virtual void SetDeviceInfo(const Velder::Ref<Hardware::IDeviceInfo>& deviceInfo) = 0;

    /// Hands the events of a subscription that the server made to the notification listeners, under the topic.
    virtual void AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) = 0;
    /// Takes the endpoints from the login, then reconnects.
    virtual Velder::Ref<WAMP::StartRequest> Connect() = 0;
    /// None, changing nothing, while the socket is connected or connecting.
    virtual Velder::Ref<WAMP::StartRequest> Reconnect() = 0;
    virtual void Disconnect() = 0;
    /// None when there is no session; the handler has been told.
    virtual Velder::Ref<WAMP::PublishRequest> Publish(const std::string& topic, const WAMP::ArgsRef& args,
                                                      const WAMP::KwargsRef& kwargs, WAMP::OnPublished onComplete) = 0;
    virtual Velder::Ref<WAMP::CallRequest> Call(const std::string& procedure, const WAMP::ArgsRef& args,
                                                const WAMP::KwargsRef& kwargs, WAMP::HandlerCall onResult) = 0;
};

} // namespace Tessaro::Connection

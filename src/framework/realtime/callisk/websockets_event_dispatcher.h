#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/network/network_message_data.h"

#include <deque>
#include <mutex>
#include <string>

namespace Tessaro::IO {
class IReader;
}

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Connection {

/// Takes the events that a websocket raises on its own threads and replays them on the main thread, every frame,
/// in the order in which they came.
class WebSocketsEventDispatcher final : public Velder::Object, public Utils::IUpdateable, public IDisposable {
public:
    enum class EventType { Open = 0, Close = 1, Message = 2, Error = 3 };

    struct EventData {
        EventType Type = EventType::Open;
        std::string Message;
        Base::Error Error;
    };

    /// Registers with the scheduler at once.
    explicit WebSocketsEventDispatcher(Velder::Ref<Utils::IUpdateScheduler> scheduler);

    // From any thread.
    void NotifyConnected();
    void NotifyDisconnected();
    void NotifyMessage(std::string text);
    void NotifyError(std::string text);

    /// Dispatches what had arrived when it began; what arrives meanwhile waits for the next frame.
    void Update() override;
    void Dispose() override;

    Velder::Event<> OnClientConnected;
    Velder::Event<> OnClientDisconnected;
    Velder::Event<const Network::NetworkMessageData&, IO::IReader&> OnMessage;
    Velder::Event<const Network::NetworkMessageData&> OnMessageWasReceived;
    Velder::Event<const Base::Error&> OnNetworkError;

private:
    void Enqueue(EventData event);
    void Dispatch(const EventData& event);

    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    std::mutex _mutex;
    std::deque<EventData> _pending;
};

} // namespace Tessaro::Connection

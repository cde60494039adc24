/*
 * Hands websocket events from one thread to another through a queue guarded by a mutex. The Notify
 * methods append to it, and Update, called by the scheduler, takes events off the front and raises
 * the matching listeners through Dispatch. The mutex is held only around the queue, never while
 * listeners run, so a listener may itself notify or dispose.
 */
#include "framework/realtime/callisk/websockets_event_dispatcher.h"

#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/realtime/websocket/web_sockets_text.h"

namespace Tessaro::Connection {

using Velder::Ref;

// The scheduler is used at once, so it must not be null, but it is held weakly afterwards; Dispose
// therefore checks that it still exists.
WebSocketsEventDispatcher::WebSocketsEventDispatcher(Ref<Utils::IUpdateScheduler> scheduler) : _scheduler(scheduler) {
    scheduler->Add(Ref<Utils::IUpdateable>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
}

void WebSocketsEventDispatcher::NotifyConnected() {
    Enqueue({EventType::Open, {}, {}});
}

void WebSocketsEventDispatcher::NotifyDisconnected() {
    Enqueue({EventType::Close, {}, {}});
}

void WebSocketsEventDispatcher::NotifyMessage(std::string text) {
    Enqueue({EventType::Message, std::move(text), {}});
}

void WebSocketsEventDispatcher::NotifyError(std::string text) {
    Enqueue({EventType::Error, {}, Base::Error(std::move(text))});
}

void WebSocketsEventDispatcher::Enqueue(EventData event) {
    const std::scoped_lock lock(_mutex);
    _pending.push_back(std::move(event));
}

void WebSocketsEventDispatcher::Update() {
    std::size_t count = 0;
    {
        const std::scoped_lock lock(_mutex);
        // With three events queued and two more added by their listeners, this call dispatches
        // three and leaves two, so listeners that cause new events cannot keep the loop going.
        count = _pending.size();
    }
    // One at a time, so that a failing listener leaves the events behind it queued for the next frame.
    for (; count > 0; --count) {
        EventData event;
        {
            const std::scoped_lock lock(_mutex);
            // The queue can be shorter than counted, because a listener that calls Dispose empties
            // it in the middle of the loop.
            if (_pending.empty()) {
                return;
            }
            event = std::move(_pending.front());
            // Removed before it is dispatched, so an event whose listener throws is not raised
            // again.
            _pending.pop_front();
        }
        Dispatch(event);
    }
}

void WebSocketsEventDispatcher::Dispatch(const EventData& event) {
    switch (event.Type) {
    case EventType::Open:
        OnClientConnected.Raise();
        break;
    case EventType::Close:
        OnClientDisconnected.Raise();
        break;
    case EventType::Message: {
        const Network::NetworkMessageData header;
        // The reader is built only when someone will read it; the notification after it is raised
        // either way, once the readers are done.
        if (OnMessage.HasListeners()) {
            const Ref<WebSocketsTextReader> reader = Velder::Make<WebSocketsTextReader>(event.Message);
            OnMessage.Raise(header, *reader);
        }
        OnMessageWasReceived.Raise(header);
        break;
    }
    case EventType::Error:
        OnNetworkError.Raise(event.Error);
        break;
    }
}

void WebSocketsEventDispatcher::Dispose() {
    if (_scheduler) {
        _scheduler->Remove(Ref<Utils::IUpdateable>(this));
    }
    const std::scoped_lock lock(_mutex);
    _pending.clear();
}

} // namespace Tessaro::Connection

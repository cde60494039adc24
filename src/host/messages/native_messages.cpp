/*
 * Queues messages for scene objects and runs them in Deliver, on the thread that calls it. Direct
 * messages, events and posted tasks share one queue and so keep their order. An event that comes
 * up for delivery before a receiver is named moves to a second queue, to be tried again later.
 */
#include "host/messages/native_messages.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/members.h"
#include "engine/scene/velder_entity.h"
#include "host/messages/task_queue.h"

#include <optional>

using namespace Velder;

namespace Host::NativeMessages {
namespace {

struct Receiver {
    std::string ObjectName;
    std::string MethodName;
    std::string Separator;
};

TaskQueue messages;
TaskQueue eventsWithoutReceiver;
// Has no lock, unlike the queues, so it should be set on the thread that delivers.
std::optional<Receiver> eventReceiver;

void DeliverTo(const std::string& objectName, const std::string& methodName, const std::string& text) {
    // The object is looked up at delivery, not when the message is sent, so it may be created in
    // between. If none takes the message, it is lost with a warning.
    const Ref<VelderEntity> entity = VelderEntity::Find(objectName);
    if (!entity || !entity->SendMessage(methodName, text)) {
        Debug::LogWarning("No object \"" + objectName + "\" receives the native message " + methodName);
    }
}

void DeliverEvent(const std::string& name, const std::string& payload) {
    if (eventReceiver) {
        // Event "login" with separator "|" and payload "ok" arrives as "login|ok".
        DeliverTo(eventReceiver->ObjectName, eventReceiver->MethodName, name + eventReceiver->Separator + payload);
    } else {
        eventsWithoutReceiver.Post([name, payload] { DeliverEvent(name, payload); });
    }
}

} // namespace

void SendToObject(std::string objectName, std::string methodName, std::string text) {
    messages.Post([=] { DeliverTo(objectName, methodName, text); });
}

void SetEventReceiver(std::string objectName, std::string methodName, std::string separator) {
    eventReceiver = Receiver{std::move(objectName), std::move(methodName), std::move(separator)};
}

void SendEvent(std::string name, std::string payload) {
    messages.Post([=] { DeliverEvent(name, payload); });
}

void Post(std::function<void()> task) {
    messages.Post(std::move(task));
}

void Deliver() {
    // Waiting events are older than those in the main queue and so go first. Without a receiver
    // they would only be posted again.
    if (eventReceiver) {
        eventsWithoutReceiver.Drain();
    }
    messages.Drain();
}

} // namespace Host::NativeMessages

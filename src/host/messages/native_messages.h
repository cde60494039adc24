#pragma once

#include <functional>
#include <string>

/// Carries texts from the native side to scene objects. A message is delivered on the main thread between frames, in
/// the order sent, and never inside the call that caused it. Any thread may send.
namespace Host::NativeMessages {

/// Calls the described method of that name, with the text, on the scene object of that name.
void SendToObject(std::string objectName, std::string methodName, std::string text);

/// Names the receiver of `SendEvent`.
void SetEventReceiver(std::string objectName, std::string methodName, std::string separator);

/// Sends the event name, the separator and the payload as one text. Events wait until there is a receiver.
void SendEvent(std::string name, std::string payload = {});

/// Runs the task on the main thread, in its turn among the messages.
void Post(std::function<void()> task);

/// Delivers what has been sent so far. The host does this once a frame.
void Deliver();

} // namespace Host::NativeMessages

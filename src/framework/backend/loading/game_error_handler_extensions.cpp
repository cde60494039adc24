/*
 * Connects a command queue or an event tracker to the error handler, so that a failure stops the
 * source and then offers the player a restart. Each listener builds a short signature naming the
 * source and what failed, and the handler adds the error code to it.
 */
#include "framework/backend/loading/i_game_error_handler.h"

#include "engine/core/text/format.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/i_event_tracker.h"

using namespace Velder;

namespace Tessaro::GameLoading::GameErrorHandlerExtensions {
namespace {

/// A sync failure stops the queue or tracker; with a handler the player is offered the restart.
void ShowSync(const Weak<IGameErrorHandler>& handler, const std::string& signature, const Base::Error& err) {
    // The source is stopped by then, so without a handler the failure passes silently. The
    // signature must be set first, because ShowSync reads it.
    if (const Ref<IGameErrorHandler> shown = handler) {
        shown->SetSignature(signature);
        shown->ShowSync(err);
    }
}

} // namespace

std::string GetSignature(const std::string& prefix, const std::string& value) {
    // "queue" and an error type of value 2 give "queue-2".
    return Format("{0}-{1}", prefix, value);
}

void Setup(const Weak<IGameErrorHandler>& handler, const Ref<ServerSync::ICommandQueue>& queue) {
    // The listener is stored in the queue's own event; a strong reference in it would tie the
    // queue to itself.
    const Weak<ServerSync::ICommandQueue> weakQueue = queue;
    queue->GeneralError.Add(queue,
                            [handler, weakQueue](ServerSync::CommandQueueErrorType type, const Base::Error& err) {
                                if (const Ref<ServerSync::ICommandQueue> stopped = weakQueue) {
                                    stopped->Stop();
                                }
                                ShowSync(handler, GetSignature("queue", std::to_string(static_cast<int>(type))), err);
                            });
    queue->CommandError.Add(queue, [handler, weakQueue](const Ref<ServerSync::Command>& command, const Base::Error& err,
                                                        const Ref<Attributes::Attr>&) {
        if (const Ref<ServerSync::ICommandQueue> stopped = weakQueue) {
            stopped->Stop();
        }
        // Marked with the command's id rather than an error type, which tells support which
        // command failed.
        ShowSync(handler, GetSignature("cmd", command->Id), err);
    });
}

void Setup(const Weak<IGameErrorHandler>& handler, const Ref<ServerEvents::IEventTracker>& tracker) {
    const Weak<ServerEvents::IEventTracker> weakTracker = tracker;
    tracker->GeneralError.Add(tracker,
                              [handler, weakTracker](ServerEvents::EventTrackerErrorType type, const Base::Error& err) {
                                  // Only a lost session counts as fatal; other errors leave the
                                  // tracker running and show nothing.
                                  if (type != ServerEvents::EventTrackerErrorType::SessionLost) {
                                      return;
                                  }
                                  if (const Ref<ServerEvents::IEventTracker> stopped = weakTracker) {
                                      stopped->Stop();
                                  }
                                  ShowSync(handler, GetSignature("track", std::to_string(static_cast<int>(type))), err);
                              });
}

} // namespace Tessaro::GameLoading::GameErrorHandlerExtensions

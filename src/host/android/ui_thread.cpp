#include "host/android/ui_thread.h"

#include "host/messages/task_queue.h"

namespace Host::UiThread {
namespace {

TaskQueue tasks;

} // namespace

void Post(std::function<void()> task) {
    tasks.Post(std::move(task));
}

void RunPending() {
    tasks.Drain();
}

} // namespace Host::UiThread

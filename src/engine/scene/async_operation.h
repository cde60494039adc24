#pragma once

#include "engine/core/event.h"
#include "engine/scene/routine.h"

namespace Velder {

/// Work that the engine finishes in a later frame. A routine waits for it by yielding its handle.
class AsyncOperation : public KeepWaiting {
public:
    bool IsDone() const { return _done; }
    /// From 0 to 1.
    float Progress() const { return _progress; }
    bool ShouldKeepWaiting() override { return !_done; }

    Event<> completed;

protected:
    void SetProgress(float progress) { _progress = progress; }
    void Complete() {
        _progress = 1;
        _done = true;
        completed.Raise();
    }

private:
    float _progress = 0;
    bool _done = false;
};

} // namespace Velder

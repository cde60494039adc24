#pragma once

#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/i_update_scheduler.h"

namespace Tessaro::Utils {

/// Runs routines without the engine, one step each for every `Update`, newest first. They may wait for the next
/// update or for a nested routine, and for nothing else.
class UpdateCoroutineRunner final : public Velder::Object, public ICoroutineRunner, public IUpdateable {
public:
    class InvalidYieldStatementException : public Velder::Exception {
    public:
        using Exception::Exception;
    };

    /// Without a scheduler its owner calls `Update`.
    explicit UpdateCoroutineRunner(const Velder::Ref<IUpdateScheduler>& scheduler = nullptr);

    /// The first step comes with the next update.
    StartedRoutine StartCoroutine(const Velder::Routine& routine) override;
    /// A routine that waits for the stopped one never resumes.
    void StopCoroutine(const Velder::Routine& routine) override;
    void Update() override;

private:
    struct CoroutineNode;

    Velder::Ref<CoroutineNode> AddNode(const Velder::Routine& routine);
    void Step(const Velder::Ref<CoroutineNode>& node);

    std::vector<Velder::Ref<CoroutineNode>> _listCoroutines;
};

} // namespace Tessaro::Utils

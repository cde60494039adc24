/*
 * Keeps a node for each running routine and steps the nodes from `Update`. A nested routine
 * becomes a node of its own, and its parent holds on to that node until it is marked as finished.
 * A routine that ends or is stopped leaves the list.
 */
#include "framework/core/scheduling/runners/update_coroutine_runner.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type.h"

#include <algorithm>

using namespace Velder;

namespace Tessaro::Utils {
namespace {

std::string NameOf(const Yielded& yielded) {
    return yielded.ValueType() == typeid(void) ? EnumName(yielded.GetKind()) : Type::Of(yielded.ValueType()).Name();
}

} // namespace

struct UpdateCoroutineRunner::CoroutineNode : Object {
    bool Finished = false;
    // Needed because the copy that `Update` walks may still hold a node that was stopped earlier
    // in the same pass.
    bool Stopped = false;
    Ref<CoroutineNode> WaitForCoroutine;
    Routine Enumerator;
};

UpdateCoroutineRunner::UpdateCoroutineRunner(const Ref<IUpdateScheduler>& scheduler) {
    if (scheduler) {
        scheduler->Add(this);
    }
}

StartedRoutine UpdateCoroutineRunner::StartCoroutine(const Routine& routine) {
    if (routine) {
        AddNode(routine);
    }
    return routine;
}

void UpdateCoroutineRunner::StopCoroutine(const Routine& routine) {
    const auto node = std::ranges::find(_listCoroutines, routine, &CoroutineNode::Enumerator);
    if (node != _listCoroutines.end()) {
        (*node)->Stopped = true;
        _listCoroutines.erase(node);
    }
}

void UpdateCoroutineRunner::Update() {
    // The pass walks a copy, since steps insert and erase nodes; a routine started meanwhile has
    // its first step in the next update.
    for (const Ref<CoroutineNode>& node : std::vector(_listCoroutines)) {
        if (!node->Stopped && (!node->WaitForCoroutine || node->WaitForCoroutine->Finished)) {
            node->WaitForCoroutine = nullptr;
            Step(node);
        }
    }
}

Ref<UpdateCoroutineRunner::CoroutineNode> UpdateCoroutineRunner::AddNode(const Routine& routine) {
    const auto node = Make<CoroutineNode>();
    node->Enumerator = routine;
    // At the front a nested node is stepped before its parent. If it ends in update 2, the parent
    // finds `Finished` set and goes on in update 2 as well.
    _listCoroutines.insert(_listCoroutines.begin(), node);
    return node;
}

void UpdateCoroutineRunner::Step(const Ref<CoroutineNode>& node) {
    if (!node->Enumerator.MoveNext()) {
        node->Finished = true;
        std::erase(_listCoroutines, node);
        return;
    }
    const Yielded& yielded = node->Enumerator.Current();
    if (yielded.GetKind() == Yielded::Kind::Routine) {
        // An empty nested routine leaves nothing to wait for, so it acts like a wait for the next
        // update.
        if (yielded.Nested()) {
            node->WaitForCoroutine = AddNode(yielded.Nested());
        }
    } else if (yielded.GetKind() != Yielded::Kind::NextFrame) {
        throw InvalidYieldStatementException("[UpdateCoroutineRunner] Cannot process this yield command: " +
                                             NameOf(yielded));
    }
}

} // namespace Tessaro::Utils

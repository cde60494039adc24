/*
 * Plays the end of a mission on its list cell and gets the cell ready for the next one. A tick
 * pops up in place of the button, the cell slides off to the left and returns, and then the button
 * is shown again. Each step is a separate call, and the finish callback stays with the cell
 * between the slide and the return.
 */
#include "game/meta/missions/cells/mission_cell_moves.h"

#include "engine/scene/velder_behaviour.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/scenery/velder_entity_utils.h"

using namespace Velder;
using VelderEntityUtils::SetActive;

namespace MissionCellMoves {

// A null manager counts as a free hatchery, so a true answer also tells the caller that `hatching`
// can be dereferenced.
bool IsHatcheryBusy(const Ref<HatchingManager>& hatching) {
    if (!hatching) {
        return false;
    }
    const auto state = hatching->HatchingState();
    return state == HatchingModel::HatchingStateEnum::HATCHING ||
           state == HatchingModel::HatchingStateEnum::PENDING_TO_COLLECT;
}

void PopCompletionTick(VelderBehaviour& cell, const Ref<VelderBehaviour>& button, const Ref<Image>& tick, float delay,
                       float seconds) {
    SetActive(button, false);
    SetActive(tick, false);
    if (!tick) {
        return;
    }
    const Ref<Transform> tickTransform = tick->GetTransform();
    // Read before the first tween, since the second has to land on it again. With `seconds` at
    // 0.15 the tick grows to 1.15 times this scale in 0.105 seconds and settles back in 0.045.
    const Vector3 scale = tickTransform->LocalScale();
    const Ref<Sequence> sequence = Tweens::NewSequence();
    sequence->AppendInterval(delay);
    sequence->AppendCallback(Callback<>(Weak<Object>(&cell), [tick] { SetActive(tick, true); }));
    sequence->Append(Tweens::Scale(tickTransform, scale * 1.15f, seconds * 0.7f));
    sequence->Append(Tweens::Scale(tickTransform, scale, seconds * 0.3f));
    sequence->SetTarget(Weak<Object>(&cell));
}

void SlideOut(VelderBehaviour& cell, float seconds, Callback<> moved) {
    const Ref<Transform> transform = cell.GetTransform();
    const Ref<RectTransform> rect = transform.As<RectTransform>();
    // A width of 200 gives a move value of -220, a tenth more than the cell itself. Without a rect
    // the value is 0.
    const float width = rect ? rect->GetRect().width : 0;
    // The list places its cells about their middles, not at its left edge: the cell comes back to where it stood.
    const float from = transform->LocalPosition().x;
    Tweens::LocalMoveAxis(transform, 0, -(width * 1.1f), seconds)
        ->OnComplete(
            Callback<>(Weak<Object>(&cell), [moved = std::move(moved), from, slid = Weak<Transform>(transform)] {
                const Ref<Transform> back = slid;
                const Vector3 at = back->LocalPosition();
                back->SetLocalPosition({from, at.y, at.z});
                if (moved) {
                    moved();
                }
            }));
}

void ComeBack(const Ref<VelderBehaviour>& button, const Ref<Image>& tick, Callback<>& finished) {
    SetActive(button, true);
    SetActive(tick, false);
    // Taken out and cleared before the call, so that a callback which starts another animation can
    // store a new one here without having it wiped.
    const Callback<> callback = std::move(finished);
    finished = nullptr;
    if (callback) {
        callback();
    }
}

} // namespace MissionCellMoves

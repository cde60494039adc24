/*
 * Moves a pointing hand over a list of board cells and works out which parts of the screen its
 * picture covers on the way. Show starts two routines side by side: Animation walks the path round
 * after round, and Autohide waits for the player's move and then hides the hand. Both end in Hide,
 * which empties the list of cells. That list is shared state: the walk reads it anew each round,
 * and the screen areas are computed from it, so an emptied list means that no room is kept for the
 * hand.
 */
#include "game/match3/dialogue/dialogue_helper.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/slot.h"
#include "game/match3/dialogue/mentor_level.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

using namespace Velder;

VELDER_REGISTER(DialogueHelper);

void DialogueHelper::Describe(TypeBuilder<DialogueHelper>& type) {
    type.Field("autohide", &DialogueHelper::autohide);
    type.Field("loopingMode", &DialogueHelper::loopingMode);
}

namespace {

/// World units a second.
constexpr float kSpeed = 2;

} // namespace

void DialogueHelper::Initialize() {
    ILiveContent::Initialize();
    renderer = GetComponentInChildren<SpriteRenderer>(true);
}

// Switches the picture alone, so the hand's routines go on while it can't be seen.
void DialogueHelper::SetVisible(bool visible) {
    if (renderer) {
        renderer->SetEnabled(visible);
    }
}

std::vector<Rect> DialogueHelper::PicturesAlongThePath() const {
    std::vector<Rect> pictures;
    const Ref<Camera> camera = GameCamera::camera;
    if (!camera) {
        return pictures;
    }
    // It pulses: measured at each of its sizes, what keeps clear of it would never stand still.
    Rect picture = WorldScreenArea(Entity());
    // A hand that draws nothing has no picture to keep clear of.
    if (picture.width <= 0 || picture.height <= 0) {
        return pictures;
    }
    if (renderer) {
        const Ref<Transform> pulsing = renderer->GetTransform();
        if (const float scale = pulsing->LocalScale().x; scale > 0) {
            const Vector2 pivot = camera->WorldToScreenPoint(pulsing->Position()).XY();
            // Undoes the pulse about the pivot. With the pivot at x 100, the left edge at 60 and a
            // scale of 0.8, the full size edge is 100 - 40 / 0.8 = 50. The x scale serves both
            // axes.
            picture = Rect::MinMax(pivot + (picture.Min() - pivot) / scale, pivot + (picture.Max() - pivot) / scale);
        }
    }
    const Vector2 at = camera->WorldToScreenPoint(GetTransform()->Position()).XY();
    for (const int2 coord : *slots) {
        if (const std::optional<Vector3> middle = PositionOf(coord)) {
            // The picture moves on the screen as far as the hand would: from a hand at x 300 to a
            // cell at 380, each edge shifts by 80.
            const Vector2 moved = camera->WorldToScreenPoint(*middle).XY() - at;
            pictures.push_back({picture.x + moved.x, picture.y + moved.y, picture.width, picture.height});
        }
    }
    return pictures;
}

std::vector<Rect> DialogueHelper::AllPicturesAlongTheirPaths() {
    std::vector<Rect> pictures;
    for (const Ref<DialogueHelper>& hand : ILiveContent::GetAll<DialogueHelper>()) {
        const std::vector<Rect> own = hand->PicturesAlongThePath();
        pictures.insert(pictures.end(), own.begin(), own.end());
    }
    return pictures;
}

std::optional<Vector3> DialogueHelper::PositionOf(int2 coord) {
    const Ref<Slot> slot = Slot::all.GetOr(coord);
    if (!slot) {
        return std::nullopt;
    }
    return slot->GetTransform()->Position();
}

Routine DialogueHelper::Show(std::shared_ptr<std::vector<int2>> path) {
    // A null path becomes an empty list, because the other methods read the list without testing
    // the pointer.
    slots = path ? std::move(path) : std::make_shared<std::vector<int2>>();
    // Both old routines stop before new ones start. Otherwise two walks would pull at the same
    // position, and the old wait could hide the new path.
    _animation.Stop();
    _autohide.Stop();
    _animation = StartRoutine(Animation());
    if (autohide) {
        _autohide = StartRoutine(Autohide());
    }
    co_return;
}

Routine DialogueHelper::Hide() {
    SetVisible(false);
    _animation.Stop();
    // Emptied in place and not replaced, so everyone who shares the list sees it.
    slots->clear();
    co_return;
}

Routine DialogueHelper::Autohide() {
    const Ref<SessionInfo> session = SessionInfo::current;
    // Without a session there are no counts to watch, and the hand stays until it is hidden from
    // elsewhere.
    if (!session) {
        co_return;
    }
    // Remembers the counts as they are now: begun at 5 moves, the wait ends when the count reads
    // 6, or when a booster is used. It lives in the routine, so the condition can refer to it
    // across frames.
    const MentorLevel::NextMove move(session);
    co_yield WaitUntil([&] { return move.HasHappened(); });
    co_yield Hide();
}

Routine DialogueHelper::WalkTo(int2 coord) {
    const std::optional<Vector3> target = PositionOf(coord);
    if (!target) {
        co_return;
    }
    const Ref<Transform> transform = GetTransform();
    while (true) {
        // At 0.02 seconds a frame this is a step of 0.04 units. MoveTowards stops at the target
        // and doesn't overshoot, so the exact comparison below comes true.
        transform->SetPosition(Vector3::MoveTowards(transform->Position(), *target, kSpeed * Time::DeltaTime()));
        if (transform->Position() == *target) {
            co_return;
        }
        co_yield NextFrame{};
    }
}

Routine DialogueHelper::Animation() {
    SetVisible(false);
    co_yield WaitSeconds{0.1f};
    SetVisible(true);
    while (true) {
        // A coordinate without a cell is left out of the path.
        std::vector<int2> path;
        // Built anew each round, so cells that appear, vanish or are changed in the shared list
        // count from the next round on.
        for (const int2 coord : *slots) {
            if (PositionOf(coord)) {
                path.push_back(coord);
            }
        }
        if (path.empty()) {
            co_yield Hide();
            co_return;
        }
        // Each round starts on the first cell; in the Loop mode this is the jump back from the
        // last one.
        GetTransform()->SetPosition(*PositionOf(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) {
            co_yield WalkTo(path[i]);
        }
        if (loopingMode == LoopingMode::PingPong && path.size() >= 2) {
            // Starts at the last cell but one and ends on the first: three cells are walked 0, 1,
            // 2, 1, 0.
            for (std::size_t i = path.size() - 1; i-- > 0;) {
                co_yield WalkTo(path[i]);
            }
        } else if (loopingMode == LoopingMode::Circle && path.size() >= 2) {
            co_yield WalkTo(path.front());
        } else {
            // A path of one cell has no walk that waits, so without this frame the loop would
            // never hand control back.
            co_yield NextFrame{};
        }
    }
}

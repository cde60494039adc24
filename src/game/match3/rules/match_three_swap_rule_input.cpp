/*
 * Turns presses, drags, taps and double taps into swaps of neighbouring cells or into firing a
 * special piece. ClickControl filters the input, hands frames without a tap to Control for drags,
 * and pairs two taps through the selected cell. Swaps go through SwapByPlayer, which starts
 * SwapByPlayerRoutine; that animates over several frames, keeps the exchange if a mix entry or a
 * colour match backs it, and otherwise plays it back. pressedSlot and slotSelected carry the
 * gesture from frame to frame, while the swapping flag on each cell keeps a second routine away
 * from it.
 */
#include "engine/core/time.h"
#include "engine/render/colliders/physics.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"

#include <cmath>
#include <utility>

using namespace Velder;
using Ondrel::GameCore::Utils::MirrorSide;
using Ondrel::GameCore::Utils::straightSides;

namespace {

bool CameraMoves() {
    const Ref<GameCamera> camera = GameCamera::main;
    return camera && camera->IsMoving;
}

bool DialogueShown() {
    const Ref<UIAssistant> hud = UIAssistant::main;
    return hud && hud->dialogueShown;
}

std::string NameOf(const Ref<IChip>& chip) {
    return chip ? chip->Name() : std::string();
}

// A swap into an empty cell has only one chip, so the callers may pass null for the other.
void Place(const Ref<IChip>& chip, Vector3 position) {
    if (chip) {
        chip->GetTransform()->SetPosition(position);
    }
}

/// One of the cells is empty and a chip stands in the other.
bool IntoEmptyCell(const Ref<Slot>& a, const Ref<Slot>& b) {
    // Two empty cells give false, as does an empty cell beside content that is not a chip; MaySwap
    // then refuses both pairs because neither holds two chips.
    const Ref<ISlotContent> contentA = a->GetCurrentContent();
    const Ref<ISlotContent> contentB = b->GetCurrentContent();
    return (!contentA && contentB.Is<IChip>()) || (!contentB && contentA.Is<IChip>());
}

/// Two neighbours may be swapped: a level is running and takes the move, both cells are in play and free to use, and
/// each holds a chip that is at rest, or one of them is empty.
bool MaySwap(const Ref<SessionInfo>& session, const Ref<Slot>& a, const Ref<Slot>& b, bool byBonus) {
    // The bonus plays only once the target is reached, and spends its move before it swaps: the refusals that keep
    // the player from swapping then would leave every auto-played move unplayed.
    if (!session || !session->isPlaying || CameraMoves() ||
        (!byBonus && (session->GetMovesCount() < 1 || session->IsCompletedTarget())) || !a || !b || a == b ||
        !Slot::allActive.Contains(a->position) || !Slot::allActive.Contains(b->position)) {
        return false;
    }
    // A second swap through a cell that is still swapping would write stale chips back and lose one.
    if (a->swapping || b->swapping) {
        return false;
    }
    const Ref<ISlotContent> contentA = a->GetCurrentContent();
    const Ref<ISlotContent> contentB = b->GetCurrentContent();
    const bool emptySlot = IntoEmptyCell(a, b);
    if (!emptySlot && (!contentA.Is<IChip>() || !contentB.Is<IChip>() || contentA.Is<INotInteractuable>() ||
                       contentB.Is<INotInteractuable>())) {
        return false;
    }
    if (!Slot::IsInteractive(a) || !Slot::IsInteractive(b)) {
        return false;
    }
    // One of the two chips is null here, so this return has to come before the checks below, which
    // read both.
    if (emptySlot) {
        return true;
    }
    const Ref<IChip> chipA = a->Chip();
    const Ref<IChip> chipB = b->Chip();
    return !chipA->destroying && !chipB->destroying && !chipA->falling && !chipB->falling;
}

} // namespace

// In Wait any input is taken. While the board is still resolving, more than one move must be left:
// with 2 left a swap may overlap the running matches, with 1 left the player has to wait until the
// board is back in Wait.
bool MatchThreeSwapRule::AcceptsInput() const {
    const Ref<SessionInfo> session = SessionInfo::current;
    switch (GetMode()) {
    case PlayingMode::Wait:
        return true;
    case PlayingMode::Matching:
    case PlayingMode::Gravity:
    case PlayingMode::Reaction:
    case PlayingMode::TargetChecking:
    case PlayingMode::ResourceChecking:
        return !swapOnlyInWaitMode && session && session->GetMovesCount() > 1 && !session->IsCompletedTarget();
    default:
        return false;
    }
}

void MatchThreeSwapRule::ClickControl(bool isClick, bool isDoubleClick, bool isBegan, bool isPress, bool IsOverUI,
                                      Vector2 point) {
    if (_inputDisabled || CameraMoves() || !AcceptsInput()) {
        return;
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    // Refused input never reaches Control, so a press that begins over the UI leaves startPoint
    // and pressedSlot as they were.
    if (session->testingSpecialPiece != SessionInfo::SpecialPieces::None || IsOverUI) {
        return;
    }
    if (isDoubleClick && !DialogueShown()) {
        const Ref<Slot> slot = GetSlotFromPoint(point);
        if (slot && slot->isActiveSlot && slot->Chip()) {
            Project::onSwapSuccess.Raise();
            StartRoutine(Match(slot));
        }
        // Its release is no tap: it would select again the colour bomb that the first tap selected and this one let go.
        _pressMadeADoubleTap = true;
        return;
    }
    if (!isClick) {
        Control(isBegan, isPress, IsOverUI, point);
        return;
    }
    // Reads and clears the flag in one step, so just one release is swallowed after a double tap.
    // A new press clears it too, in Control.
    if (std::exchange(_pressMadeADoubleTap, false)) {
        return;
    }
    const Ref<Slot> slot = GetSlotFromPoint(point);
    if (!slot || !slot->isActiveSlot) {
        return;
    }
    // The first tap, pressed and released on the same cell with nothing selected, only selects.
    // The second tap decides: a neighbour swaps, the same cell fires, a distant cell takes over
    // the selection.
    if (slot == pressedSlot && !slotSelected) {
        slotSelected = slot;
        slot->Selected();
        return;
    }
    // This has to be a copy. SwapByPlayer clears slotSelected before it passes the cell on to the
    // routine, so a reference to that field would be null by then.
    const Ref<Slot> origin = slotSelected ? slotSelected : pressedSlot;
    if (!origin) {
        return;
    }
    for (const Side side : straightSides) {
        // Adjacency is tested by position: for an origin at (3, 4) and a tap at (4, 4), the side
        // whose step is (1, 0) matches and becomes the direction of the swap. If the origin holds
        // no chip, the tap is treated as one on a distant cell.
        if (Slot::allActive.GetOr(origin->position + side) == slot) {
            if (origin->Chip()) {
                SwapByPlayer(origin, side);
                return;
            }
            break;
        }
    }
    // Without a selection, a press on one cell released over another does nothing here; with one,
    // the selection moves to the tapped cell.
    if (origin != slot) {
        if (slotSelected) {
            UnselectCurrentSlot();
            slotSelected = slot;
            slot->Selected();
        }
        return;
    }
    if (!DialogueShown()) {
        Project::onSwapSuccess.Raise();
        StartRoutine(Match(slot));
    }
}

void MatchThreeSwapRule::Control(bool isBegan, bool isPress, bool IsOverUI, Vector2 point) {
    if (isBegan) {
        startPoint = point;
        pressedSlot = GetSlotFromPoint(point);
        _pressMadeADoubleTap = false;
    }
    if (!isPress || !pressedSlot) {
        return;
    }
    const Vector2 drag = point - startPoint;
    const float spacing = Project::SlotOffset();
    // A drag counts once it is longer than half the distance between cells. With a spacing of 1, a
    // drag of 0.5 is still a possible tap and 0.6 is a swap.
    if (drag.Magnitude() <= spacing / 2) {
        return;
    }
    // The four sides, each with 45 degrees to either hand, cover the full circle. A drag of (0.6,
    // 0.3) lies about 27 degrees from (1, 0) and 63 from (0, 1), so it swaps along the first.
    for (const Side side : straightSides) {
        const Vector2 direction(static_cast<float>(Ondrel::GameCore::Utils::X(side)),
                                static_cast<float>(Ondrel::GameCore::Utils::Y(side)));
        // One swap a drag: at exactly 45 degrees the first side in the order wins.
        if (Vector2::Angle(drag, direction) <= 45 && pressedSlot->Chip()) {
            SwapByPlayer(pressedSlot, side);
            break;
        }
    }
    // Ends the gesture even if no chip was there to swap. While the finger stays down, further
    // movement does nothing until a new press sets the cell again.
    pressedSlot = nullptr;
}

Ref<Slot> MatchThreeSwapRule::GetSlotFromPoint(Vector2 point) {
    hit = Physics2D::OverlapPoint(point);
    return hit ? hit->GetComponent<Slot>() : nullptr;
}

void MatchThreeSwapRule::SwapByPlayer(const Ref<Slot>& slot, Side side) {
    const Ref<Slot> neighbour = slot ? slot->nearSlot.GetOr(side) : nullptr;
    if (!neighbour) {
        return;
    }
    switch (GetMode()) {
    case PlayingMode::Wait:
        break;
    case PlayingMode::Matching:
    case PlayingMode::Gravity:
    case PlayingMode::TargetChecking:
    case PlayingMode::ResourceChecking:
        if (swapOnlyInWaitMode) {
            return;
        }
        break;
    default:
        return;
    }
    // The selection is dropped before the routine starts, so the next tap begins a new pair
    // instead of joining the cell just swapped.
    UnselectCurrentSlot();
    StartRoutine(SwapByPlayerRoutine(slot, neighbour, side));
}

// The first matching entry wins, and null means the two do not mix. The pointer leads into
// bombMixes, and SwapByPlayerRoutine holds it across its animation, so the list must not change
// while a swap runs.
const BombMix* MatchThreeSwapRule::FindBombMix(const std::string& first, const std::string& second) const {
    const Ondrel::GameCore::Pair<> wanted{first, second};
    for (const BombMix& entry : bombMixes) {
        if (entry.pair() == wanted) {
            return &entry;
        }
    }
    return nullptr;
}

// The cells are taken by value because the routine outlives the call: Control, for one, clears
// pressedSlot right after starting it.
Routine MatchThreeSwapRule::SwapByPlayerRoutine(Ref<Slot> a, Ref<Slot> b, Side side, bool byBonus) {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (!MaySwap(session, a, b, byBonus)) {
        co_return;
    }
    const bool emptySlot = IntoEmptyCell(a, b);
    const Ref<IChip> chipA = a->Chip();
    const Ref<IChip> chipB = b->Chip();
    const Vector3 posA = a->GetTransform()->Position();
    const Vector3 posB = b->GetTransform()->Position();
    // From here on, each way out must clear both flags, or MaySwap would refuse these cells from
    // then on.
    a->swapping = true;
    b->swapping = true;
    // A chip moved into an empty cell mixes as if with a plain chip.
    const BombMix* mix = emptySlot ? FindBombMix(NameOf(chipA ? chipA : chipB), "SimpleChip")
                                   : FindBombMix(NameOf(chipA), NameOf(chipB));

    Project::onSwapStart.Raise();
    if (sound) {
        sound->Play("SwapBegin");
    }
    std::vector<Ref<Solution>> solutions;
    ChangeOrderInLayer(chipA, chipB, false, side);
    // The loop stops short of the end. With a duration of 0.2 and frames of 0.08, t takes 0, 0.4
    // and 0.8, so the exact end positions are set after it. A duration of 0 skips the loop and
    // with it the division.
    for (float progress = 0; progress < swap_duration; progress += Time::DeltaTime()) {
        const float t = progress / swap_duration;
        Place(chipA, Vector3::Lerp(posA, posB, t));
        Place(chipB, Vector3::Lerp(posB, posA, t));
        co_yield NextFrame{};
    }

    bool success = false;
    if (mix) {
        Place(chipA, posB);
        Place(chipB, posA);
        b->SetChip(chipA);
        a->SetChip(chipB);
        // The moved chip now stands in b, and Match spends the move and sets the mode itself.
        // Leaving here keeps the move from being paid twice.
        if (emptySlot) {
            a->swapping = false;
            b->swapping = false;
            Project::onSwapSuccess.Raise();
            StartRoutine(Match(b));
            ResetOrderInLayer(chipA, chipB);
            co_return;
        }
        lastSwaped = {a, b};
        BeginMix(*mix, a, b, chipA, chipB);
        success = true;
    } else {
        Place(chipA, posB);
        Place(chipB, posA);
        // The chips must be in their new cells before matching, since MatchAnaliz is asked about
        // the board after the exchange. Both cells are tried, as either chip may complete a line,
        // and one match is enough to keep the swap.
        a->SetChip(chipB);
        b->SetChip(chipA);
        int count = 0;
        for (const Ref<Slot>& slot : {a, b}) {
            if (const Ref<Solution> solution = MatchAnaliz(slot, nullptr)) {
                solutions.push_back(solution);
                count += solution->count;
            }
        }
        if (count > 0) {
            success = true;
        } else {
            if (sound) {
                sound->Play("SwapFailed");
            }
            // The way back names chipB first, so it now travels in front, and the true flag picks
            // the failed-swap animations.
            ChangeOrderInLayer(chipB, chipA, true, side);
            for (float progress = 0; progress < swap_duration; progress += Time::DeltaTime()) {
                const float t = progress / swap_duration;
                Place(chipA, Vector3::Lerp(posB, posA, t));
                Place(chipB, Vector3::Lerp(posA, posB, t));
                co_yield NextFrame{};
            }
            // Restores the cells as they were before the swap; a failed swap costs no move and
            // does not raise swapEvent.
            b->SetChip(chipB);
            a->SetChip(chipA);
            Place(chipA, posA);
            Place(chipB, posB);
        }
    }

    ResetOrderInLayer(chipA, chipB);
    a->swapping = false;
    b->swapping = false;
    if (!success) {
        // The wait for a hint starts again once the pieces are back at rest.
        StartRoutine(ShowHint());
        co_return;
    }
    Project::onSwapSuccess.Raise();
    if (!byBonus) {
        session->BurnMove(_inputDisabled);
    }
    ++session->swapEvent;
    lastSwaped = {a, b};
    // The mode is read after the animation, as it may have changed meanwhile. In Wait the matches
    // found above are dropped and only the mode is switched. Otherwise they are resolved here;
    // after a mix the list is empty, but the call is still needed because MatchSolutions also
    // fires the pending mix.
    if (GetMode() != PlayingMode::Wait) {
        co_yield MatchSolutions(std::move(solutions));
    } else {
        SetMode(PlayingMode::Matching);
    }
}

void MatchThreeSwapRule::BeginMix(const BombMix& mix, const Ref<Slot>& a, const Ref<Slot>& b, const Ref<IChip>& chipA,
                                  const Ref<IChip>& chipB) {
    // Clears what an earlier mix left, so that none of its pieces or cells carry over.
    _chipMixMove = {};
    // A colour bomb leads the mix, whichever side it came from.
    const bool colourBombSecond = chipB.Is<NodeBomb>() && !chipA.Is<NodeBomb>();
    _chipMixMove.ChipA = colourBombSecond ? chipB : chipA;
    _chipMixMove.ChipB = colourBombSecond ? chipA : chipB;
    _chipMixMove.SlotA = a;
    _chipMixMove.SlotB = b;
    _chipMixMove.ChipMix = Content::Emit<IChipMix>(mix.mix);
    // The cells are read from the chips, so the leading chip's cell comes first. The chips must
    // already have been set into their new cells.
    const std::vector<Ref<Slot>> cells{_chipMixMove.ChipA->slot, _chipMixMove.ChipB->slot};
    _chipMixMove.HitContext = Make<HitContext>(HitContext::Cells(cells), HitContext::Cells(cells), HitReason::Matching);
    if (_chipMixMove.ChipMix) {
        PrepareMix(_chipMixMove.ChipMix, chipA, chipB);
    }
}

Routine MatchThreeSwapRule::Match(Ref<Slot> slot) {
    if (!Slot::IsInteractive(slot)) {
        co_return;
    }
    const Ref<ISlotContent> content = slot->GetCurrentContent();
    // A colour bomb is not fired by a tap: it is only deselected and no move is spent.
    if (content.Is<NodeBomb>()) {
        UnselectCurrentSlot();
        co_return;
    }
    // A piece that is already going off would cost a move for nothing.
    if (!content.Is<IBomb>() || content->destroying) {
        co_return;
    }
    UnselectCurrentSlot();
    SessionInfo::current->BurnMove(_inputDisabled);
    content->birthDate = -1;
    slot->HitAndScore(Make<HitContext>(HitContext::Cells(slot), HitContext::Cells(slot), HitReason::BombExplosion));
    Project::onSwapStart.Raise();
    SetMode(PlayingMode::Matching);
}

// The mix appears where its main piece stands: a colour bomb first, then chipA if it is a bomb,
// otherwise chipB. The positions are read now, so both chips must already be at the end of their
// swap.
void MatchThreeSwapRule::PrepareMix(const Ref<IChipMix>& chipMix, const Ref<IChip>& chipA, const Ref<IChip>& chipB) {
    const auto placeAt = [&](const Ref<IChip>& chip) {
        chipMix->GetTransform()->SetPosition(chip->GetTransform()->Position());
    };
    if (chipA.Is<NodeBomb>()) {
        placeAt(chipA);
        chipMix->Prepare(chipB, chipA);
    } else if (chipB.Is<NodeBomb>()) {
        placeAt(chipB);
        chipMix->Prepare(chipB, chipA);
    } else if (chipA.Is<IBomb>()) {
        placeAt(chipA);
        chipMix->Prepare(chipB, chipA);
    } else {
        placeAt(chipB);
        chipMix->Prepare(chipA, chipB);
    }
}

// chipA is drawn in front and chipB behind. isOk chooses the animation set: false for the way out,
// true for the return of a failed swap. On the way out the back chip gets the mirrored side, since
// it travels the opposite way.
void MatchThreeSwapRule::ChangeOrderInLayer(const Ref<IChip>& chipA, const Ref<IChip>& chipB, bool isOk, Side side) {
    if (chipA) {
        chipA->SetOrderInLayer(true, 2);
        chipA->ShowGlow(true);
        if (isOk) {
            chipA->Swap(IChip::SwapType::SwapFailFront, side);
        } else {
            chipA->Swap(IChip::SwapType::SwapOkFront);
        }
    }
    if (chipB) {
        chipB->SetOrderInLayer(false, 2);
        chipB->ShowGlow(true);
        if (isOk) {
            chipB->Swap(IChip::SwapType::SwapFailBack);
        } else {
            chipB->Swap(IChip::SwapType::SwapOkBack, MirrorSide(side));
        }
    }
}

// Undoes the glow and the drawing order that ChangeOrderInLayer set, so each swap that called it
// has to end here, whether kept or played back.
void MatchThreeSwapRule::ResetOrderInLayer(const Ref<IChip>& chipA, const Ref<IChip>& chipB) {
    for (const Ref<IChip>& chip : {chipA, chipB}) {
        if (chip) {
            chip->ShowGlow(false);
            chip->ResetOrderInLayer();
        }
    }
}

// Does nothing when no cell is selected, so callers need not check first.
void MatchThreeSwapRule::UnselectCurrentSlot() {
    if (slotSelected) {
        slotSelected->Unselected();
        slotSelected = nullptr;
    }
}

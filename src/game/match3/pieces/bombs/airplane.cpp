/*
 * Turns a breaking or mixed plane into a blast on the cells around it, followed by planes that fly
 * to the cells worth most to the open goals. AirplaneBombEffect has to run before
 * CreateAirplaneInstances, because FindTargets leaves out the cells that the blast has listed.
 * That list and `stack`, the cells already aimed at, are shared between airplanes, so that two of
 * them do not choose the same cell. Landings can outlive the chip that sent them: they work on
 * copied references, and at the end take their target out of `stack`.
 */
#include "game/match3/pieces/bombs/airplane.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/renderers/trail_renderer.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/chips/simple_chip.h"
#include "game/match3/chips/special_piece_frame.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/special_piece.h"

#include <algorithm>
#include <array>
#include <string_view>

using Velder::Ref;
namespace GridUtils = Ondrel::GameCore::Utils;

namespace {

const bool stackCleanerKnown = [] {
    Reaction::RegisterKind([] { return Velder::Make<Airplane::RocketChipStackCleaner>(); });
    return true;
}();

/// The blockers on which a plane still leaves the piece it carries.
constexpr std::array<std::string_view, 8> carryingBlockers{
    "DestroyableChip",   ContentKind::sandwich, ContentKind::liquoriceLock, "Dirt", ContentKind::honey, "Apples",
    ContentKind::ground, ContentKind::ice};

bool Listed(const std::vector<Ref<Slot>>& cells, const Ref<Slot>& cell) {
    return std::ranges::find(cells, cell) != cells.end();
}

} // namespace

void Airplane::Describe(Velder::TypeBuilder<Airplane>& type) {
    type.Field("mixingPriority", &Airplane::mixingPriority);
    type.Field("reachedTheTargetEffect", &Airplane::reachedTheTargetEffect);
    type.Field("destroying2AirplanesEffect", &Airplane::destroying2AirplanesEffect);
    type.Field("mixingNodeEffect", &Airplane::mixingNodeEffect);
    type.Field("AirplaneNumber", &Airplane::AirplaneNumber);
    type.Field("DoubleAirplaneNumber", &Airplane::DoubleAirplaneNumber);
    type.Field("MixingAirplanesNumber", &Airplane::MixingAirplanesNumber);
    type.Field("MixingDoubleAirplaneNumber", &Airplane::MixingDoubleAirplaneNumber);
}
VELDER_REGISTER(Airplane);

// A cell left in either list would be passed over by later planes, so both are emptied, whatever
// landings have not yet taken out.
Velder::Routine Airplane::RocketChipStackCleaner::React() {
    stack.clear();
    airplaneHitGroup.clear();
    co_return;
}

void Airplane::Initialize() {
    IChip::Initialize();
    SpecialPieceFrame::CountCreation(SpecialPiece::AIRPLANE);
}

void Airplane::Explode() {
    if (slot) {
        slot->HitAndScore();
    }
}

bool Airplane::GetDoubleAirplane() const {
    const Ref<SessionAssistant> session = SessionAssistant::main;
    // A level started from the editor, or one without a session, uses the single count whatever
    // boosters are held.
    if (LevelAssistant::fromLevelEditor || !session) {
        return false;
    }
    const Ref<BoostersManager> boosters = session->BoostersManager;
    return boosters && boosters->GetPreBoosterState(BoostersManager::BoosterType::DOUBLE_AIRPLANE);
}

Velder::Routine Airplane::Destroying() {
    SpecialPieceFrame::CollectCoins(SpecialPiece::AIRPLANE, GetTransform()->Position());
    AirplaneBombEffect(false, slot);
    IChip::Explode(GetTransform()->Position(), 2, -30);
    co_yield Velder::WaitSeconds{0.15f};
    CreateAirplaneInstances(GetDoubleAirplane() ? DoubleAirplaneNumber : AirplaneNumber);
    co_yield Velder::NextFrame{};
}

Velder::Routine Airplane::Mixing(Ref<IChip> secondChip) {
    // The airplane hides itself at the end; its fields must outlive that.
    const Ref<Airplane> self = this;
    SpecialPieceFrame::CollectCoins(SpecialPiece::AIRPLANE, GetTransform()->Position());
    bool twoAirplanes = false;
    int count = GetDoubleAirplane() ? DoubleAirplaneNumber : AirplaneNumber;
    Ref<IEffect> effect;
    if (secondChip && !secondChip.Is<Airplane>()) {
        // The planes carry the partner's `original` and not the partner itself. A partner that is
        // no bomb leaves `bombReference` as it was. In either case the count stays that of a lone
        // plane.
        const Ref<IChip> partner = secondChip->original ? secondChip->original->GetComponent<IChip>() : nullptr;
        if (partner.Is<IBomb>()) {
            bombReference = partner;
        }
        effect = destroyingEffect;
    } else if (secondChip) {
        count = GetDoubleAirplane() ? MixingDoubleAirplaneNumber : MixingAirplanesNumber;
        twoAirplanes = true;
        effect = destroying2AirplanesEffect;
    }
    if (effect && slot) {
        if (const Ref<IEffect> shown = Content::Emit<IEffect>(effect)) {
            shown->GetTransform()->SetPosition(slot->GetTransform()->Position());
            shown->Play(true);
        }
    }
    IChip::Explode(GetTransform()->Position(), 2, -30);
    // The mix plays this routine on the airplane's behalf. A blow that destroys the airplane meanwhile has already
    // set it off through its own destruction, and the rest would act for an airplane that is no more.
    co_yield Velder::WaitSeconds{0.3f};
    if (!self) {
        co_return;
    }
    AirplaneBombEffect(twoAirplanes, slot);
    co_yield Velder::WaitSeconds{0.15f};
    if (!self) {
        co_return;
    }
    CreateAirplaneInstances(count);
    Hide();
}

void Airplane::AirplaneBombEffect(bool mixTwoAirplanes, const Ref<Slot>& targetSlot) {
    if (!targetSlot) {
        return;
    }
    // Whether the blast spreads carpet is judged from the airplane's own cell, and the neighbours
    // are marked while the group is gathered, before the first of them is hit.
    const bool spreadCarpet =
        slot && (slot->PutCarpet() || std::ranges::any_of(slot->Content(), [](const Ref<ISlotContent>& content) {
                     return ContentKind::Is(content.Get(), ContentKind::carpet);
                 }));
    airplaneHitGroup.clear();
    std::vector<Side> sides(GridUtils::straightSides.begin(), GridUtils::straightSides.end());
    if (mixTwoAirplanes) {
        sides.assign(GridUtils::allSides.begin(), GridUtils::allSides.end());
    }
    for (const Side side : sides) {
        const Ref<Slot> cell = Slot::allActive.GetOr(targetSlot->position + GridUtils::ToInt2(side));
        if (!cell || cell == slot) {
            continue;
        }
        airplaneHitGroup.push_back(cell);
        if (spreadCarpet) {
            cell->SetPutCarpet(true);
        }
    }
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(slot), airplaneHitGroup, HitReason::BombExplosion);
    // A hit may set off another airplane, whose own blast clears and refills the shared group.
    // Walking over a copy keeps this loop's cells and iterators intact.
    for (const Ref<Slot>& cell : std::vector(airplaneHitGroup)) {
        cell->HitAndScore(context);
        cell->ShowGlow();
    }
}

Airplane::Candidates Airplane::FindTargets(const Ref<Slot>& slotOrigin) const {
    const Ref<SessionInfo> session = SessionInfo::current;
    std::vector<Ref<ILevelGoal>> goals;
    if (session) {
        for (const Ref<ILevelGoal>& goal : session->GetGoals()) {
            if (goal && !goal->IsComplete()) {
                goals.push_back(goal);
            }
        }
    }
    const int matchDate = session && session->rule ? session->rule->matchDate : 0;
    Candidates candidates;
    for (const auto& [position, cell] : Slot::allActive) {
        if (!cell || cell == slot || Listed(stack, cell) || Listed(airplaneHitGroup, cell)) {
            continue;
        }
        const Ref<ISlotContent> content = cell->GetCurrentContent();
        // On match date 7, content born at 7 is passed over as new, while content born at 6 can be
        // a target. Content already breaking is skipped, since a plane sent there would be wasted.
        if (!content || (content->Destroyable() && content->destroying) || content->birthDate == matchDate) {
            continue;
        }
        int score = 0;
        for (const Ref<ILevelGoal>& goal : goals) {
            // Two open goals that rate a cell 3 and 2, with distance parts of 1 and 0, give it 6.
            // A cell that scores 0 is still a candidate, so planes have somewhere to fly when no
            // goal is open.
            score += goal->GetAssess(cell) + goal->GetAssessDistance(cell, slotOrigin);
        }
        candidates.emplace_back(cell, score);
    }
    return candidates;
}

void Airplane::CreateAirplaneInstances(int countOfInstances) {
    Candidates candidates = GridUtils::Unsort(FindTargets(slot));
    std::vector<Ref<Slot>> chosen;
    while (static_cast<int>(chosen.size()) < countOfInstances && !candidates.empty()) {
        // Scores of 5, 8, 2 and 8 with two planes give both cells of 8, the one that Unsort put
        // first being chosen first; a third plane would take the 5. With fewer candidates than
        // planes, the loop ends early and fewer fly.
        const auto best = std::ranges::max_element(candidates, [](const auto& a, const auto& b) {
            // The first of the highest wins: a later one only when strictly better.
            return a.second < b.second;
        });
        best->first->ShowGlow(true);
        chosen.push_back(best->first);
        candidates.erase(best);
    }
    // The targets are listed before a plane starts, so that another airplane going off during the
    // flight picks other cells.
    stack.insert(stack.end(), chosen.begin(), chosen.end());
    for (const Ref<Slot>& target : chosen) {
        const Ref<NodeEffect> plane = Content::Emit<NodeEffect>(mixingNodeEffect);
        if (!plane) {
            continue;
        }
        plane->GetTransform()->SetPosition(slot ? slot->GetTransform()->Position() : GetTransform()->Position());
        plane->SetTarget(target->GetTransform());
        if (bombReference) {
            plane->onReachCoroutine = EmitBomb(target, bombReference);
        } else {
            // The captures are values and leave `this` out, because the airplane may be gone by
            // the time the plane arrives.
            plane->onReach.Add(plane.Get(), [ownSlot = slot, target, effect = reachedTheTargetEffect] {
                Land(ownSlot, target, effect);
            });
        }
        plane->Play(true);
    }
}

void Airplane::Land(Ref<Slot> ownSlot, Ref<Slot> target, Ref<IEffect> reachedEffect) {
    target->HitAndScore(
        Velder::Make<HitContext>(HitContext::Cells(ownSlot), HitContext::Cells(target), HitReason::BombExplosion));
    EndLanding(target, reachedEffect);
}

Velder::Routine Airplane::EmitBomb(const Ref<Slot>& slot, const Ref<IChip>& piece) const {
    return LandWithPiece(this->slot, slot, piece, reachedTheTargetEffect);
}

bool Airplane::CanCarryPieceTo(const Ref<ISlotContent>& content) {
    if (!content) {
        return false;
    }
    if (content.Is<IChip>() || content.Is<IBomb>()) {
        return true;
    }
    return std::ranges::any_of(carryingBlockers,
                               [&](std::string_view kind) { return ContentKind::Is(content.Get(), kind); });
}

// References are taken by value, since a coroutine keeps its parameters in its own frame, and this
// one can run on over several game frames after its caller has returned.
Velder::Routine Airplane::LandWithPiece(Ref<Slot> ownSlot, Ref<Slot> target, Ref<IChip> piece,
                                        Ref<IEffect> reachedEffect) {
    const Ref<HitContext> context =
        Velder::Make<HitContext>(HitContext::Cells(ownSlot), HitContext::Cells(target), HitReason::BombExplosion);
    // The swap's end would put its own chip back over the carried piece: the plane waits for it over the cell.
    while (target && target->swapping) {
        co_yield Velder::NextFrame{};
    }
    if (!target) {
        co_return;
    }
    // An empty cell or a blocker outside the list gets a plain hit, and the carried piece is not
    // placed.
    if (CanCarryPieceTo(target->GetCurrentContent()) && FieldAssistant::main) {
        const Ref<ISlotContent> placed = FieldAssistant::main->Add(piece, target, ItemColor::Unknown);
        if (placed) {
            // Dating the piece one back, say from 7 to 6, keeps it from passing for content born
            // on the current match date, which is how FindTargets tells new pieces.
            --placed->birthDate;
        }
        co_yield Velder::NextFrame{};
        // After a frame the piece may have been set off by something else, and then neither hit
        // follows. Otherwise a piece other than a simple chip has its cell's chip hit directly
        // before the cell itself, while a simple chip gets the cell's hit alone.
        if (placed && placed->Destroyable() && !placed->destroying) {
            if (!placed.Is<SimpleChip>() && placed->slot && placed->slot->Chip()) {
                placed->slot->Chip()->Hit(context);
            }
            target->HitAndScore(context);
        }
    } else {
        target->HitAndScore(context);
    }
    EndLanding(target, reachedEffect);
}

void Airplane::EndLanding(const Ref<Slot>& target, const Ref<IEffect>& reachedEffect) {
    if (reachedEffect) {
        if (const Ref<IEffect> effect = Content::Emit<IEffect>(reachedEffect)) {
            effect->GetTransform()->SetPosition(target->GetTransform()->Position());
            effect->Play(true);
        }
    }
    target->ShowGlow(false);
    IChip::Explode(target->GetTransform()->Position(), 2, 10);
    std::erase(stack, target);
}

void AirplaneNodeEffect::Launch() {
    NodeEffect::Launch();
    if (const Ref<Velder::TrailRenderer> trail = GetComponentInChildren<Velder::TrailRenderer>(true)) {
        // Clearing the trail and holding it off for 0.1 seconds keeps a streak from being drawn
        // from wherever the node was before launch.
        trail->Clear();
        trail->SetEnabled(false);
        StartRoutine(RestartTrail(trail));
    }
}

Velder::Routine AirplaneNodeEffect::RestartTrail(Ref<Velder::TrailRenderer> trail) {
    co_yield Velder::WaitSeconds{0.1f};
    if (trail) {
        trail->SetEnabled(true);
    }
}

Velder::Vector3 AirplaneNodeEffect::GetNewPosition(Velder::Vector3 destination) {
    // The clamp at 0 ends the flight at the destination; below it the formula would run past.
    _time = std::max(0.f, _time - Velder::Time::DeltaTime() * _speed);
    const Velder::Vector3 position = GetTransform()->Position();
    GetTransform()->SetRotation(
        FaceObject({position.x, position.y}, {destination.x, destination.y}, FacingDirection::UP));
    // With a start of 0, a destination of 10 and an offset of 4, `_time` 1 gives 0, 0.5 gives 0.5
    // * (10 + 2) = 6, and 0 gives 10. The offset thus bends the path midway and has no part at
    // either end.
    return startPosition * _time + (destination + _offset * _time) * (1 - _time);
}
VELDER_REGISTER(AirplaneNodeEffect);

#pragma once

#include "game/match3/chips/chip_markers.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/strikes/node_effect.h"
#include "game/match3/rules/level_rule.h"

#include <utility>
#include <vector>

class HitContext;

/// The airplane: it strikes its four neighbours and sends planes to the cells that help the unfinished goals most.
/// Two airplanes swapped together strike all eight neighbours and send more planes; an airplane swapped with another
/// special piece makes each plane carry a copy of that piece and set it off where it lands.
class Airplane : public IChip, public IBomb, public INoHideAfterMixing, public IMixable, public IDestroyable {
public:
    /// After each round of matches it frees the cells that planes were heading for, so that a plane that never
    /// arrives cannot keep a cell for itself.
    class RocketChipStackCleaner final : public Reaction {
    public:
        int GetPriority() const override { return 0; }
        Velder::Routine React() override;
        ReactionType GetReactionType() const override { return ReactionType::Match; }
    };

    /// A cell that a plane could fly to, with its worth to the goals.
    using Candidates = std::vector<std::pair<Velder::Ref<Slot>, int>>;

    static void Describe(Velder::TypeBuilder<Airplane>& type);

    void Initialize() override;
    void Explode() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    int GetMixingLogicPriority() const override { return mixingPriority; }
    Velder::Routine Mixing(Velder::Ref<IChip> secondChip) override;

    /// The pre-booster that sends more planes, never in a level opened from the editor.
    bool GetDoubleAirplane() const;
    /// Strikes the neighbours of the cell as the planes take off.
    void AirplaneBombEffect(bool mixTwoAirplanes, const Velder::Ref<Slot>& targetSlot);
    Candidates FindTargets(const Velder::Ref<Slot>& slotOrigin) const;
    void CreateAirplaneInstances(int countOfInstances);
    /// The landing of a plane that carries a piece.
    Velder::Routine EmitBomb(const Velder::Ref<Slot>& slot, const Velder::Ref<IChip>& bombReference) const;

    int mixingPriority = 0;
    Velder::Ref<IEffect> reachedTheTargetEffect;
    Velder::Ref<IEffect> destroying2AirplanesEffect;
    /// The flying plane.
    Velder::Ref<NodeEffect> mixingNodeEffect;
    int AirplaneNumber = 1;
    int DoubleAirplaneNumber = 2;
    int MixingAirplanesNumber = 3;
    int MixingDoubleAirplaneNumber = 5;
    /// The piece that each plane carries, when it leads a mix with a special piece.
    Velder::Ref<IChip> bombReference;

    /// The cells that planes in flight are heading for.
    static inline std::vector<Velder::Ref<Slot>> stack;
    /// The cells struck by the last take-off.
    static inline std::vector<Velder::Ref<Slot>> airplaneHitGroup;

private:
    /// Planes land after their airplane has gone, so their landings take what they need by value.
    static void Land(Velder::Ref<Slot> ownSlot, Velder::Ref<Slot> target, Velder::Ref<IEffect> reachedEffect);
    static Velder::Routine LandWithPiece(Velder::Ref<Slot> ownSlot, Velder::Ref<Slot> target, Velder::Ref<IChip> piece,
                                         Velder::Ref<IEffect> reachedEffect);
    static void EndLanding(const Velder::Ref<Slot>& target, const Velder::Ref<IEffect>& reachedEffect);
    static bool CanCarryPieceTo(const Velder::Ref<ISlotContent>& content);
};

/// The flying plane: it always faces where it flies, and starts its trail afresh on every flight.
class AirplaneNodeEffect final : public NodeEffect {
public:
    static void Describe(Velder::TypeBuilder<AirplaneNodeEffect>& type) {}

    void Launch() override;
    Velder::Vector3 GetNewPosition(Velder::Vector3 destination) override;

private:
    Velder::Routine RestartTrail(Velder::Ref<Velder::TrailRenderer> trail);
};

#pragma once

#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/kit/grid/int2.h"

class IChip;
class SlotSettings;

/// An entrance under a cell: while the board falls, the chip that comes to rest in it goes on from the target cell, so
/// that a column continues somewhere else. Blows leave it.
class Teleport : public ISlotModifier, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<Teleport>& type);

    /// A cell whose record holds a teleport.
    static bool IsTagVisible(const Velder::Ref<SlotSettings>& slot);
    /// Puts the chip into the target cell at once, unless it is breaking or the target cannot take it.
    static bool TeleportChip(const Velder::Ref<IChip>& chip, const Velder::Ref<Slot>& target);

    int Hit(const Velder::Ref<HitContext>&) override { return 0; }
    /// Beside the content's own sounds, "Teleport" as a chip passes through.
    std::vector<std::string> GetSoundNames() const override;
    /// Without a target cell on the board the teleport leaves the board.
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    Velder::Ref<Velder::Transform> enter;
    Velder::Ref<Velder::Transform> exit;
    Velder::Ref<Slot> target;
    int2 target_postion;
    /// Of the last check, on the game clock.
    float lastTime = -10;
    /// The least time between two checks.
    float delay = 0.15f;

private:
    void Update() override;
};

/// A block that is never broken: it takes its cell's block place again whenever another block there goes.
class UndeadBlocker : public IBlock, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<UndeadBlocker>& type);

    bool CanItContainChip() const override { return false; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>&) override {}
};

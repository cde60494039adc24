#pragma once

#include "game/match3/board/contents/big_object.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"

class CollectionEffect;
class TargetCounter;

namespace Velder {
class SpriteRenderer;
}

/// A tree over four cells that holds no chip. Each blow on one of its cells, and each chip matched or otherwise
/// broken beside it (a blast excepted), knocks one apple off and sends it to the apple counter; without apples left
/// the tree goes.
class Apples : public IBigBlock, public ILayered, public INeedToBeSetup, public IGoalExclusive, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<Apples>& type);

    void Initialize() override;
    void OnKill() override;
    std::vector<std::string> GetSoundNames() const override { return {"Hit"}; }
    std::vector<std::string> GetAnimationNames() const override { return {"Hit"}; }
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;
    bool CanItContainChip() const override { return false; }
    int GetLayerCount() const final { return GetLayerCountOverride(); }
    void OnChangeLayer(int layer) override;
    int DestroyLayerReward() const override { return 0; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) final {
        OnSetupByContentInfoOverride(slot, info);
    }
    /// Finds the cells beside it, from which broken chips knock its apples off.
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    bool IsCompatibleWithGoal(const Velder::Ref<ILevelGoal>& goal) const final {
        return IsCompatibleWithGoalOverride(goal);
    }
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 0; }

    virtual void OnSetupByContentInfoOverride(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info);
    virtual int GetLayerCountOverride() const { return 8; }
    virtual bool IsCompatibleWithGoalOverride(const Velder::Ref<ILevelGoal>& goal) const;
    /// What the tree leaves behind once it is gone: nothing.
    virtual void DestroyingGoal() {}

    /// Hides the apple of that layer and, in a level that counts apples, sends it to the counter.
    void ShowCollectionEffect(int appleLayer);

    Velder::Ref<CollectionEffect> collectionEffect;
    /// One picture for each apple; the first is the last to go.
    std::vector<Velder::Ref<Velder::SpriteRenderer>> appleList;
    /// The cells beside the tree on its four sides, outside it.
    std::vector<Velder::Ref<Slot>> hitterSlots;

protected:
    Velder::Ref<TargetCounter> _counter;

private:
    void OnContentDestroyed(const Velder::Ref<ISlotContent>& content);
    void OnTargetCountersUpdated();
};

/// A target of its own size that takes a fixed number of blows, and then turns chips of the board into pieces.
class ExplodingTarget : public Apples {
public:
    static void Describe(Velder::TypeBuilder<ExplodingTarget>& type);

    void Serialize(pugi::xml_node&) override {}
    void Deserialize(const pugi::xml_node&, const Velder::Ref<SlotContent>&) override {}
    /// Column by column from the anchor, `size.x` wide and `size.y` high.
    std::vector<int2> Shape() const override;
    void OnSetupByContentInfoOverride(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    int GetLayerCountOverride() const override { return 4; }
    bool IsCompatibleWithGoalOverride(const Velder::Ref<ILevelGoal>& goal) const override;
    /// Turns up to `piecesCreated` coloured chips, drawn at random, into pieces of `pieceName`.
    void DestroyingGoal() override;

    /// The template of the pieces that it leaves behind.
    std::string pieceName;
    int2 size{2, 1};
    /// The blows it takes.
    int hits = 4;
    int piecesCreated = 4;
};

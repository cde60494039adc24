#pragma once

#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/bombs/node_bomb.h"

/// A bomb of one colour, as the board had them before the area bomb: it clears the eight cells around it at once.
class SimpleBomb : public IChip, public IBomb, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<SimpleBomb>& type);

    void Explode() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    /// Takes the design's colour.
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    /// Keeps a real colour, or draws one of the level's.
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;
};

/// A rocket of one colour, as the board had them before the line rocket: all its lines advance a cell every few
/// hundredths of a second and pass through what stops other explosions; the lines beside them stop there.
class CrossBomb : public IChip, public IBomb, public IColored, public IDestroyable, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<CrossBomb>& type);

    void Explode() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    /// Turns a line start to every direction of the rocket.
    void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect) override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    /// In the order top, top right, right, bottom right, bottom, bottom left, left, top left.
    std::vector<Side> Sides() const;

    /// Lines beside each fired one, on either side.
    int offset = 0;
    bool top = false;
    bool topRight = false;
    bool right = false;
    bool bottomRight = false;
    bool bottom = false;
    bool bottomLeft = false;
    bool left = false;
    bool topLeft = false;
    /// Held by the rocket's animation; its lines wait while it is set.
    bool animating = false;
};

/// A colour bomb with a colour of its own, which it always clears, whatever it is swapped with. Its cell has no
/// colour for matching.
class NodeGrayBomb : public NodeBomb, public INeedToBeSetup {
public:
    static void Describe(Velder::TypeBuilder<NodeGrayBomb>& type);

    /// For matching it has none.
    ItemColor Color() const { return ItemColor::Unknown; }
    /// Keeps the colour as its own and paints itself with it.
    void SetColor(ItemColor value);

    /// Its own colour's cells; with another colour bomb, everything that can be destroyed.
    std::vector<Velder::Ref<Slot>> GetTargets(const Velder::Ref<IChip>& secondChip) override;
    void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) override;
    void OnSetup(const Velder::Ref<Slot>& slot) override;
    void Serialize(pugi::xml_node& xContent) override;
    void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) override;

    /// Its own colour, apart from the colour that the colour bomb is destroying.
    ItemColor targetColor = ItemColor::Unknown;
};

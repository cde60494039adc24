#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/kit/grid/int2.h"

class IChipMix;

/// One cell of the board with what stands on it. Its statics are the registries of the current board.
class Slot final : public ILiveContent, public IAnimated {
public:
    using Map = Velder::OrderedMap<int2, Velder::Ref<Slot>>;
    using SideMap = Velder::OrderedMap<Side, Velder::Ref<Slot>>;

    static void Describe(Velder::TypeBuilder<Slot>& type);

    /// Links the cells of a freshly built board.
    static void InitializeAll();
    static void CalculateActiveSlots();
    /// The cell at a position, or none.
    static Velder::Ref<Slot> HasSlot(int2 position) { return all.GetOr(position); }
    static Velder::Ref<Slot> HasSlot(int x, int y) { return HasSlot({x, y}); }
    static bool IsInteractive(const Velder::Ref<Slot>& slot);

    void Initialize() override;
    std::vector<std::string> GetAnimationNames() const override;

    int X() const { return position.x; }
    int Y() const { return position.y; }
    /// None where there is no cell, or a wall.
    const Velder::Ref<Slot>& Near(Side side) const { return nearSlot.At(side); }
    /// Finds the target of each falling direction; a chip falls across holes but not through walls.
    void CulculateFallingSlot();
    /// The side opposite to the first falling direction; the top without one.
    Side EntrySide() const;

    const Velder::Ref<IChip>& Chip() const { return _chip; }
    /// Takes the chip from its former cell. It keeps its place in the world, and then travels here by itself.
    void SetChip(Velder::Ref<IChip> chip);
    /// These two only keep the books: nothing moves and no event is raised.
    void AttachContent(const Velder::Ref<ISlotContent>& item);
    void DetachContent(const Velder::Ref<ISlotContent>& item);

    /// The block, or else the chip.
    Velder::Ref<ISlotContent> GetCurrentContent() const;
    Velder::Ref<ISlotContent> GetChipContent() const;
    const Velder::Type* GetCurrentType() const;
    /// The block, the chip, then the modifiers.
    std::vector<Velder::Ref<ISlotContent>> Content() const;

    /// The first of `Content` that is a `T`.
    template <class T>
    Velder::Ref<T> Find() const {
        if (block && block.Is<T>()) {
            return block.As<T>();
        }
        if (_chip && _chip.Is<T>()) {
            return _chip.As<T>();
        }
        return GetModifier([](const Velder::Ref<ISlotModifier>& modifier) { return modifier.Is<T>(); })
            .template As<T>();
    }

    template <class T>
    bool Has() const {
        return static_cast<bool>(Find<T>());
    }

    template <class Predicate>
    Velder::Ref<ISlotModifier> GetModifier(Predicate predicate) const {
        for (const Velder::Ref<ISlotModifier>& modifier : modifiers) {
            if (modifier && predicate(modifier)) {
                return modifier;
            }
        }
        return nullptr;
    }

    template <class Predicate>
    bool CheckModifier(Predicate predicate) const {
        return static_cast<bool>(GetModifier(predicate));
    }

    /// Of the current content; `Unknown` when that has none.
    ItemColor GetColor() const;
    void Repaint(ItemColor color);

    /// A block takes the hit alone. Without one the modifiers are hit, then the chip. Gives the sum of the rewards.
    int Hit(const Velder::Ref<HitContext>& context = nullptr);
    void HitAndScore(const Velder::Ref<HitContext>& context = nullptr);
    /// Orders a carpet, once in the cell's life, if it spreads carpet.
    void AddCarpet(const Velder::Ref<HitContext>& context);
    bool PutCarpet() const { return _putCarpet; }
    /// A cell that the next hit would not clear refuses to be switched on.
    void SetPutCarpet(bool putCarpet);

    void OnPress();
    void OnUnpress();
    void Selected();
    void Unselected();
    void ShowGlow(bool active);
    /// A short flash.
    void ShowGlow();
    /// Has the picture of the glow of the cells in play read ahead, from the levels that the board shows it at, for
    /// a stretch in which cells are about to glow with no draw of them since the board began, such as a won level's
    /// bonus: the frame of the first glow then finds it on the device.
    static void ReadAheadGlows();

    /// Hands the chip on to the cell that it falls into, and says whether there was one.
    bool GravityReaction();
    void Serialize(pugi::xml_node& xml) const;

    static inline Map all;
    /// Those inside the session's active area.
    static inline Map allActive;
    /// The cells that the player may use; without a list, every cell.
    static inline std::optional<std::vector<int2>> interactive{std::in_place};

    Velder::Ref<Velder::SpriteRenderer> selected;
    Velder::Ref<Velder::SpriteRenderer> glowSprite;
    Velder::Ref<ContentAnimator> animator;
    int2 position;
    SideMap nearSlot;
    /// The falling directions, each with the cell that a chip would fall into.
    SideMap falling{{Side::Bottom, nullptr}};
    Velder::Ref<IBlock> block;
    /// A permanent block, which takes the place of any other that goes.
    Velder::Ref<IBlock> UndeadBlocker;
    Velder::Ref<IChipMix> chipMix;
    std::vector<Velder::Ref<ISlotModifier>> modifiers;
    /// Gravity neither takes from nor gives to a swapping cell.
    bool swapping = false;
    bool isPressed = false;
    bool gravity = true;
    bool isActiveSlot = false;

private:
    Velder::Ref<Slot> FindFallingTarget(Side direction) const;
    int HitBlock(const Velder::Ref<HitContext>& context);
    int HitModifiers(const Velder::Ref<HitContext>& context);
    bool RefusesCarpet() const;
    bool MayReleaseChip() const;
    Velder::Routine LayCarpet(float delay);
    Velder::Routine Glow();

    Velder::Ref<IChip> _chip;
    bool _glowing = false;
    bool _putCarpet = false;
    bool _puttingCarpet = false;
};

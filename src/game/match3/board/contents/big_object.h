#pragma once

#include "engine/core/maths/color.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/kit/grid/int2.h"

/// A content that covers several cells.
class IBigObject {
public:
    virtual ~IBigObject() = default;
    virtual const std::vector<Velder::Ref<Slot>>& GetSlots() const = 0;
    /// Sets it up on its anchor cell and claims the others.
    virtual void BigSetup(const Velder::Ref<Slot>& anchor) = 0;
    /// Offsets from the anchor cell, (0, 0) among them.
    virtual std::vector<int2> Shape() const = 0;
    virtual Velder::Color GetEditorColor() const = 0;
};

namespace BigObjectHelper {

/// Attaches the object to the cells of its shape and lists them. Throws `InvalidOperationException` when the shape
/// leaves the board or lacks its anchor.
void Setup(const Velder::Ref<Slot>& slot, std::vector<Velder::Ref<Slot>>& slots, const Velder::Ref<ISlotContent>& obj);
/// The cell at a position. Throws the same where there is none.
Velder::Ref<Slot> RequireSlot(int2 position);
/// Two by two, with the anchor at the lower left.
std::vector<int2> DefaultShape();
/// Every cell of a rectangle of `size`, with the anchor at the lower left, column by column.
std::vector<int2> RectangleShape(int2 size);

} // namespace BigObjectHelper

/// What big blocks, modifiers and ingredients have in common.
template <class Kind>
class BigContent : public Kind, public IBigObject {
public:
    const std::vector<Velder::Ref<Slot>>& GetSlots() const final { return slots; }
    std::vector<int2> Shape() const override { return BigObjectHelper::DefaultShape(); }
    Velder::Color GetEditorColor() const final { return editorColor; }

    void BigSetup(const Velder::Ref<Slot>& anchor) final {
        this->Setup(anchor);
        BigObjectHelper::Setup(anchor, slots, this);
    }

    Velder::Color editorColor = Velder::Color::White;
    std::vector<Velder::Ref<Slot>> slots;
};

/// A block over several cells.
class IBigBlock : public BigContent<IBlock> {
public:
    static void Describe(Velder::TypeBuilder<IBigBlock>& type);
};

/// A modifier over several cells.
class IBigModifier : public BigContent<ISlotModifier> {
public:
    static void Describe(Velder::TypeBuilder<IBigModifier>& type);
};

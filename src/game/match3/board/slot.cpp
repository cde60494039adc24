/*
 * Keeps the books of the board's cells and passes hits, presses, carpet and gravity on to what
 * stands in them. InitializeAll links neighbours, derives falling targets from those links and
 * then marks the active cells, in that order. A block takes precedence over the chip for hits,
 * presses and colour, and it also stops the chip from falling. Contents may change while they are
 * being hit, so the hit methods work on their own references and copies. Chips move between cells
 * through SetChip, which keeps the links of both cells in step.
 */
#include "game/match3/board/slot.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/colliders/box_collider_2d.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "game/match3/board/contents/big_object.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/content_kind.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/chips/physics/i_chip_physic.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <algorithm>
#include <pugixml.hpp>

using Velder::Ref;

namespace {

bool IsKind(const Ref<ISlotContent>& content, std::string_view kind) {
    return ContentKind::Is(content.Get(), kind);
}

// Locker lists can hold empty references, which must not count as locks.
bool IsPresent(const Ref<ILiveContent>& content) {
    return static_cast<bool>(content);
}

/// The rectangle of the running design; without a session, the one around the board's cells.
area DesignArea() {
    if (SessionInfo::current && SessionInfo::current->design) {
        return SessionInfo::current->design->Area();
    }
    if (Slot::all.empty()) {
        return {};
    }
    int2 low = Slot::all.begin()->first;
    int2 high = low;
    for (const auto& [position, slot] : Slot::all) {
        low = {std::min(low.x, position.x), std::min(low.y, position.y)};
        high = {std::max(high.x, position.x), std::max(high.y, position.y)};
    }
    // The second value is a size, and both corners belong to the board: cells from (0, 0) to (8,
    // 8) give 9 by 9, hence the added one.
    return {low, high - low + int2::one};
}

} // namespace

void Slot::Describe(Velder::TypeBuilder<Slot>& type) {
    type.Field("selected", &Slot::selected);
    type.Field("glowSprite", &Slot::glowSprite);
}
VELDER_REGISTER(Slot);

void Slot::InitializeAll() {
    for (const auto& [position, slot] : all) {
        // This sets every side to the plain grid neighbour, so links cut by walls have to be cut
        // after this pass, and the falling targets then worked out again.
        for (const Side side : Ondrel::GameCore::Utils::allSides) {
            slot->nearSlot.Set(side, HasSlot(position + side));
        }
        slot->nearSlot.Set(Side::Null, nullptr);
    }
    // Needs a pass of its own, since a falling target depends on the neighbour links set above.
    for (const auto& [position, slot] : all) {
        slot->CulculateFallingSlot();
    }
    CalculateActiveSlots();
    if (SessionInfo::current && SessionInfo::current->chipPhysic) {
        SessionInfo::current->chipPhysic->Initialize();
    }
    // Until this point the list exists but is empty, so no cell can be used; dropping the list
    // opens them all.
    interactive.reset();
}

// Rebuilds the map and the flags together, so that Hit, which reads only the flag, agrees with the
// map. Without a session every cell is active.
void Slot::CalculateActiveSlots() {
    allActive.Clear();
    for (const auto& [position, slot] : all) {
        slot->isActiveSlot = false;
        if (!SessionInfo::current || SessionInfo::current->activeArea.IsItInclude(position)) {
            allActive.Add(position, slot);
        }
    }
    for (const auto& [position, slot] : allActive) {
        slot->isActiveSlot = true;
    }
}

bool Slot::IsInteractive(const Ref<Slot>& slot) {
    // The cell is looked at only when there is a list; it must then not be null.
    return !interactive || std::ranges::find(*interactive, slot->position) != interactive->end();
}

void Slot::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    if (const Ref<Velder::BoxCollider2D> touchArea = GetComponent<Velder::BoxCollider2D>()) {
        const float side = Project::SlotOffset();
        touchArea->SetSize({side, side});
    }
}

std::vector<std::string> Slot::GetAnimationNames() const {
    return {"Highlight", "Unlight"};
}

void Slot::CulculateFallingSlot() {
    for (const Side direction : falling.Keys()) {
        falling.Set(direction, FindFallingTarget(direction));
    }
}

Ref<Slot> Slot::FindFallingTarget(Side direction) const {
    if (!all.Contains(position + direction)) {
        // A chip falls across a hole to the next cell in line, but not beyond the design.
        const area bounds = DesignArea();
        // The bounds are tested before each step, so the walk may look one position past the edge,
        // where it finds no cell and ends. With holes at the next two positions, the third step
        // gives the target.
        for (int2 point = position; bounds.IsItInclude(point);) {
            point += direction;
            if (const Ref<Slot> next = HasSlot(point)) {
                return next;
            }
        }
        return nullptr;
    }
    // The neighbour exists on the grid, but a wall leaves its link empty, and then there is no
    // target.
    return Near(direction) ? HasSlot(position + direction) : nullptr;
}

Side Slot::EntrySide() const {
    return falling.empty() ? Side::Top : Ondrel::GameCore::Utils::MirrorSide(falling.begin()->first);
}

// The reference is taken by value because callers may pass the former cell's own Chip(), which is
// emptied along the way. A null chip just clears the cell.
void Slot::SetChip(Ref<IChip> chip) {
    if (_chip) {
        _chip->slot = nullptr;
    }
    _chip = chip;
    if (!chip) {
        return;
    }
    chip->GetTransform()->SetParent(GetTransform(), true);
    // The former cell is cleared only if it still holds this chip; it may have received another
    // one since.
    if (const Ref<Slot> former = chip->slot; former && former != this && former->_chip == chip) {
        former->SetChip(nullptr);
    }
    // Must come last: clearing the former cell above also resets the chip's link to null.
    chip->slot = this;
}

// A new chip or block replaces the booked one without touching the old one's link to its cell,
// while a modifier is booked once however often it is attached. The item's own slot is left to the
// caller.
void Slot::AttachContent(const Ref<ISlotContent>& item) {
    if (!item) {
        return;
    }
    if (const Ref<IChip> chip = item.As<IChip>()) {
        _chip = chip;
    } else if (const Ref<IBlock> newBlock = item.As<IBlock>()) {
        block = newBlock;
    } else if (const Ref<ISlotModifier> modifier = item.As<ISlotModifier>()) {
        if (std::ranges::find(modifiers, modifier) == modifiers.end()) {
            modifiers.push_back(modifier);
        }
    }
}

void Slot::DetachContent(const Ref<ISlotContent>& item) {
    if (!item) {
        return;
    }
    if (item.Is<IChip>()) {
        // Only the booked chip is removed, so a late call for a chip already replaced does not
        // empty the cell.
        if (_chip == item) {
            _chip = nullptr;
        }
    } else if (item.Is<IBlock>()) {
        if (block != item) {
            return;
        }
        const auto* big = dynamic_cast<const IBigObject*>(item.Get());
        if (!big) {
            block = UndeadBlocker ? UndeadBlocker : nullptr;
            return;
        }
        // Offsets count from this cell, so a big block must be detached at the cell from which its
        // shape is measured: at (4, 2), the offset (1, 0) frees (5, 2). This cell itself is freed
        // only if the shape contains a zero offset.
        for (const int2 offset : big->Shape()) {
            if (const Ref<Slot> covered = HasSlot(offset + position)) {
                covered->block = covered->UndeadBlocker ? covered->UndeadBlocker : nullptr;
            }
        }
    } else if (item.Is<ISlotModifier>()) {
        std::erase(modifiers, item.As<ISlotModifier>());
    }
}

Ref<ISlotContent> Slot::GetCurrentContent() const {
    if (block) {
        return block;
    }
    return GetChipContent();
}

Ref<ISlotContent> Slot::GetChipContent() const {
    return _chip ? Ref<ISlotContent>(_chip) : nullptr;
}

const Velder::Type* Slot::GetCurrentType() const {
    const Ref<ISlotContent> current = GetCurrentContent();
    return current ? &current->GetType() : nullptr;
}

std::vector<Ref<ISlotContent>> Slot::Content() const {
    std::vector<Ref<ISlotContent>> contents;
    if (block) {
        contents.push_back(block);
    }
    if (_chip) {
        contents.push_back(_chip);
    }
    for (const Ref<ISlotModifier>& modifier : modifiers) {
        if (modifier) {
            contents.push_back(modifier);
        }
    }
    return contents;
}

// A block without colour hides the colour of the chip beneath it, and the answer is then Unknown.
ItemColor Slot::GetColor() const {
    const Ref<ISlotContent> current = GetCurrentContent();
    const IColored* colored = current ? current->Colored() : nullptr;
    return colored ? colored->color : ItemColor::Unknown;
}

void Slot::Repaint(ItemColor color) {
    if (!ItemColorUtils::IsColored(color)) {
        return;
    }
    // A block without colour covers the chip, which keeps its own.
    if (block) {
        if (block->Colored()) {
            ISlotContent::Repaint(block, color);
        }
    } else if (_chip && _chip->Colored()) {
        ISlotContent::Repaint(_chip, color);
    }
}

int Slot::Hit(const Ref<HitContext>& context) {
    if (!isActiveSlot) {
        return 0;
    }
    // Released before the hit, while the content that was pressed can still be the current one.
    OnUnpress();
    if (block) {
        return HitBlock(context);
    }
    const int modifiersReward = HitModifiers(context);
    // Read after the modifiers were hit, and held so that the chip outlives its own removal from
    // the cell during the hit.
    const Ref<IChip> chip = _chip;
    if (!chip) {
        return modifiersReward;
    }
    AddCarpet(context);
    return chip->Hit(context) + modifiersReward;
}

int Slot::HitBlock(const Ref<HitContext>& context) {
    // The hit may take the block out of the cell or put the permanent one in its place, so the
    // state of the block that was hit is read through this reference.
    const Ref<IBlock> hitBlock = block;
    const int reward = hitBlock->Hit(context);
    if (!hitBlock->destroying) {
        return reward;
    }
    AddCarpet(context);
    // A gummy bear lets a breaking block pass the blow on to the modifiers beneath.
    const Ref<Slot> anchor = hitBlock->slot ? hitBlock->slot : Ref<Slot>(this);
    // A big block can cover this cell while belonging to another. The bear is looked for in the
    // block's own cell, but the modifiers hit are those of this one.
    const std::vector<Ref<ISlotContent>> anchorContents = anchor->Content();
    const bool gummy =
        std::ranges::any_of(anchorContents, [](const auto& c) { return IsKind(c, ContentKind::gummyBear); });
    return gummy ? reward + HitModifiers(context) : reward;
}

int Slot::HitModifiers(const Ref<HitContext>& context) {
    int reward = 0;
    // Iterates over a copy, because a modifier that breaks may detach itself and change the list.
    const std::vector<Ref<ISlotModifier>> hit = modifiers;
    for (const Ref<ISlotModifier>& modifier : hit) {
        if (modifier) {
            reward += modifier->Hit(context);
        }
    }
    return reward;
}

// Ordering the carpet first brings it even where Hit alone orders none: in a cell with neither
// block nor chip, or under a block that survives.
void Slot::HitAndScore(const Ref<HitContext>& context) {
    AddCarpet(context);
    Hit(context);
}

void Slot::AddCarpet(const Ref<HitContext>& context) {
    if (!_putCarpet || _puttingCarpet) {
        return;
    }
    const std::vector<Ref<ISlotContent>> contents = Content();
    if (std::ranges::any_of(contents, [](const auto& content) { return IsKind(content, ContentKind::carpet); })) {
        return;
    }
    StartRoutine(LayCarpet(context ? context->delay : 0));
}

Velder::Routine Slot::LayCarpet(float delay) {
    // Set before the wait, so that further hits during the delay order no second carpet. It is not
    // cleared again, which limits the cell to one order.
    _puttingCarpet = true;
    if (delay > 0) {
        co_yield Velder::WaitSeconds{delay};
    }
    const Ref<FieldAssistant> field = FieldAssistant::main;
    const Ref<ISlotContent> carpet = Content::GetPrefab<ISlotContent>(
        [](const Ref<ISlotContent>& prefab) { return IsKind(prefab, ContentKind::carpet); });
    if (field && carpet) {
        field->Add(carpet, position, ItemColor::Unknown);
    }
}

// One hit takes one layer at most in this reckoning: content with a single layer is accepted,
// content with two is refused.
bool Slot::RefusesCarpet() const {
    if (UndeadBlocker) {
        return true;
    }
    return std::ranges::any_of(Content(), [](const Ref<ISlotContent>& content) {
        const ILayered* layered = content->Layered();
        return IsKind(content, ContentKind::sandwich) || content.Is<DestroyableChip>() ||
               (layered && layered->layer > 1);
    });
}

// Only switching on can be refused, and a refusal leaves the earlier setting as it was.
void Slot::SetPutCarpet(bool putCarpet) {
    if (putCarpet && RefusesCarpet()) {
        return;
    }
    _putCarpet = putCarpet;
}

void Slot::OnPress() {
    if (isPressed) {
        return;
    }
    isPressed = true;
    if (const Ref<ISlotContent> current = GetCurrentContent()) {
        current->OnPress();
    }
}

// The release goes to whatever is current now, so content should be unpressed before it is
// replaced. The flag pairs each release with one press.
void Slot::OnUnpress() {
    if (!isPressed) {
        return;
    }
    isPressed = false;
    if (const Ref<ISlotContent> current = GetCurrentContent()) {
        current->OnUnpress();
    }
}

void Slot::Selected() {
    if (block || !_chip || _chip->destroying || !selected) {
        return;
    }
    selected->Entity()->SetActive(true);
}

void Slot::Unselected() {
    // A permanent blocker keeps its cell marked.
    if (UndeadBlocker || !selected) {
        return;
    }
    selected->Entity()->SetActive(false);
}

void Slot::ShowGlow(bool active) {
    if (glowSprite) {
        glowSprite->Entity()->SetActive(active);
    }
}

// A flash asked for while another runs is dropped, not queued or prolonged.
void Slot::ShowGlow() {
    if (!_glowing) {
        StartRoutine(Glow());
    }
}

void Slot::ReadAheadGlows() {
    std::vector<Velder::IDrawable*> glows;
    for (const auto& [position, slot] : allActive) {
        if (slot && slot->glowSprite) {
            glows.push_back(slot->glowSprite.Get());
        }
    }
    Velder::Graphics::ReadAheadFor(glows);
}

Velder::Routine Slot::Glow() {
    _glowing = true;
    ShowGlow(true);
    co_yield Velder::WaitSeconds{0.25f};
    // Ends the glow after a quarter of a second, even if ShowGlow(true) was called in the
    // meantime.
    ShowGlow(false);
    _glowing = false;
}

bool Slot::MayReleaseChip() const {
    if (!gravity || !SessionInfo::current || !SessionInfo::current->isPlaying) {
        return false;
    }
    if (swapping || !_chip || block) {
        return false;
    }
    // One rainbow lock anywhere stops the chips of every cell.
    if (std::ranges::any_of(ISlotContent::rainbowLockers, IsPresent)) {
        return false;
    }
    // A destruction under way holds its whole column.
    const float column = GetTransform()->Position().x;
    for (const Ref<ILiveContent>& locker : ISlotContent::gravityLockers) {
        // The comparison is exact, so a locker holds the column only while its x equals that of
        // the cell.
        if (locker && locker->GetTransform()->Position().x == column) {
            return false;
        }
    }
    const Velder::Vector3 offset = _chip->GetTransform()->Position() - GetTransform()->Position();
    const float reach = Project::SlotOffset();
    // A chip still more than one cell away on either axis has to come closer before it may be
    // passed on. With a cell offset of 0.7, a chip 0.6 away can go and one 1.2 away waits.
    return std::abs(offset.x) <= reach && std::abs(offset.y) <= reach && !falling.empty();
}

bool Slot::GravityReaction() {
    if (!MayReleaseChip()) {
        return false;
    }
    const Ref<IChipPhysic> physic = SessionInfo::current->chipPhysic;
    // The physics chooses among the falling targets, and whether the target is free is left to it;
    // without physics nothing falls.
    const Ref<Slot> target = physic ? physic->GetFallingSlot(this) : nullptr;
    if (!target || target->swapping) {
        return false;
    }
    const Ref<IChip> chip = _chip;
    chip->toLand = true;
    // This also empties the present cell, through the chip's link to it.
    target->SetChip(chip);
    return true;
}

void Slot::Serialize(pugi::xml_node& xml) const {
    xml.append_attribute("position") = position.ToString().c_str();
    for (const Ref<ISlotContent>& content : Content()) {
        // Big objects span several cells, so they are left out of the single cell's record.
        if (!dynamic_cast<const IBigObject*>(content.Get())) {
            pugi::xml_node element = xml.append_child(content->Name().c_str());
            content->Serialize(element);
        }
    }
}

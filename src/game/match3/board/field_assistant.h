#pragma once

#include "engine/core/event.h"
#include "game/match3/board/slot.h"
#include "game/match3/kit/content/content.h"

class LevelDesign;
class SlotRenderer;

/// Builds the board of the running session, places new pieces on it, and takes it down.
class FieldAssistant final : public VelderBehaviourAssistant<FieldAssistant> {
public:
    /// The templates of the board's pieces by name.
    using ContentMap = Velder::OrderedMap<std::string, Velder::Ref<ISlotContent>>;

    static constexpr float panelZpos = 12;

    static void Repaint(const Velder::Ref<ISlotContent>& coloredObject, ItemColor color) {
        ISlotContent::Repaint(coloredObject, color);
    }

    Velder::Routine CreateField();
    void RemoveField();

    /// Puts a new copy of the template on a cell, whatever is there.
    Velder::Ref<ISlotContent> CreateNewContent(const Velder::Ref<ISlotContent>& reference,
                                               const Velder::Ref<Slot>& slot, Velder::Vector3 positionOffset,
                                               ItemColor color = ItemColor::Unknown);

    /// Replaces the cell's chip or block, whose colour stands in for an unknown one, and announces the new content.
    /// Without a cell it draws a fitting one.
    Velder::Ref<ISlotContent> Add(const Velder::Ref<ISlotContent>& reference, Velder::Ref<Slot> slot = nullptr,
                                  ItemColor color = ItemColor::Unknown);
    Velder::Ref<ISlotContent> Add(const Velder::Ref<ISlotContent>& reference, int2 slotCoord,
                                  ItemColor color = ItemColor::Unknown);

    /// `Add` once no swap runs through the cell, on what the cell then holds: the swap puts its own chips there
    /// when it ends, over whatever came in meanwhile, which would then be lost or left falling without a cell.
    Velder::Routine AddAfterSwap(Velder::Ref<ISlotContent> reference, Velder::Ref<Slot> slot,
                                 ItemColor color = ItemColor::Unknown);

    /// The same with the first template of a kind. `where` is a cell or a coordinate.
    template <class T, class Place>
    Velder::Ref<T> Add(const Place& where, ItemColor color = ItemColor::Unknown) {
        const Velder::Ref<ISlotContent> prefab = Content::GetPrefab<T>().template As<ISlotContent>();
        return prefab ? Add(prefab, where, color).template As<T>() : nullptr;
    }

    /// Removes the ready matches from a freshly built board by recolouring the chips whose colour the design left
    /// open. It gives up after a bounded number of passes, leaving the board as it then is.
    Velder::Routine AvoidInitialSolutions(Velder::Ref<LevelDesign> design, ContentMap contentMap);

    /// How often the colour pass goes over the board, and recolours one cell, before it gives up.
    static constexpr int maxColorPasses = 10;
    static constexpr int maxRecolorings = 12;

    /// The root of all board objects.
    Velder::Ref<Velder::Transform> sceneFolder;
    bool IsGoalsAnimating = false;
    Velder::Event<> OnFinishGoalsAnimation;

private:
    void CreateSceneFolder();
    /// The board's background over every cell that no permanent block takes; it remembers all of them.
    void DrawOutline(const Velder::Ref<SlotRenderer>& reference, const LevelDesign& design);
    /// Every cell of the design with the pieces that it lists.
    void CreateSlots(const LevelDesign& design, const ContentMap& contentMap);
    void PlaceBigObject(const Velder::Ref<ISlotContent>& prefab, int2 position);
    /// Hands each live piece made from the template its own record of the design; false when none is on the board.
    bool SetUpFromDesign(const std::string& name, const Velder::Ref<ISlotContent>& prefab, const LevelDesign& design);
    void RecolorSlot(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& record);
    void StartGoals();
    void OnFinishGoals();
    void OnFinishAnimationGoals(const Velder::Ref<Velder::VelderEntity>& screenView);

    /// The layer that particles of new pieces are drawn on.
    int _layerTop = 0;
};

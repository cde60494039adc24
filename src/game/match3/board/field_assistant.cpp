/*
 * Turns the design of the running session into live board objects and keeps that board supplied
 * with pieces. CreateField spreads the work over frames: outline, cells with their contents,
 * extensions, goals introduction, big objects, per-piece setup, and last the colour pass that
 * breaks up ready matches. Later steps find cells through Slot::all, which CreateSlots fills, so
 * the cells must come first. During play both forms of Add end in CreateNewContent, the single
 * place where a new piece is attached to a cell. RemoveField undoes the board and the locks that
 * outlive it.
 */
#include "game/match3/board/field_assistant.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/contents/big_object.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/effects/bursts/particle_effect.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/delayed_access.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/popups/goals_screen.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/navigation/scene_transition_manager.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"

#include <algorithm>

VELDER_REGISTER(FieldAssistant);

namespace {

using ContentMap = FieldAssistant::ContentMap;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;

// The name is the key by which the design's records refer to a template, so every later lookup
// goes through this map and a name without an entry is passed over.
ContentMap BuildContentMap() {
    ContentMap map;
    for (const Velder::Ref<ISlotContent>& prefab : Content::GetPrefabList<ISlotContent>()) {
        map.Set(prefab->Name(), prefab);
    }
    return map;
}

std::string SlotName(int2 position) {
    return "Slot_" + std::to_string(position.x) + "x" + std::to_string(position.y);
}

} // namespace

void FieldAssistant::CreateSceneFolder() {
    _layerTop = Velder::Layers::NameToLayer("GUILevel8");
    sceneFolder = Velder::VelderEntity::Create("SceneFolder")->GetTransform();
    // The reset comes before the position is set, since it would otherwise undo the shift to
    // panelZpos.
    Ondrel::GameCore::Utils::Reset(sceneFolder);
    sceneFolder->SetLocalPosition({0, 0, panelZpos});
}

Velder::Routine FieldAssistant::CreateField() {
    CreateSceneFolder();
    const Velder::Ref<LevelDesign> design = SessionInfo::current->design;
    Ondrel::GameCore::DelayedAccess pacing(0.05f, false);
    const Velder::Ref<LevelRule> rule = SessionInfo::current->rule;

    // A rule without a slot renderer simply gives a board with no outline; the cells are built all
    // the same.
    if (rule && rule->slotRenderer) {
        DrawOutline(rule->slotRenderer, *design);
        if (pacing.GetAccess()) {
            co_yield Velder::NextFrame{};
        }
    }

    const ContentMap contentMap = BuildContentMap();
    CreateSlots(*design, contentMap);
    // Runs after the whole loop in CreateSlots, when every cell of the design is already
    // registered in Slot::all.
    Slot::InitializeAll();

    for (const Velder::Ref<ILevelExtension::LevelExtensionInfo>& info : design->extensions) {
        // Emitting without a template would copy whichever extension was registered first.
        if (!info->prefab) {
            continue;
        }
        if (const Velder::Ref<ILevelExtension> extension = Content::Emit<ILevelExtension>(info->prefab)) {
            extension->info = info;
            extension->Setup(info);
            if (pacing.GetAccess()) {
                co_yield Velder::NextFrame{};
            }
        }
    }

    // With no scene transition under way the goals screen is opened right here, while this routine
    // is still placing big objects, so listeners must not take the introduction for a sign that
    // the board is complete.
    StartGoals();

    for (const Velder::Ref<BigObjectSettings>& record : design->bigObjects) {
        const Velder::Ref<ISlotContent> prefab = contentMap.GetOr(record->content->name);
        if (!prefab) {
            continue;
        }
        PlaceBigObject(prefab, record->position);
        if (pacing.GetAccess()) {
            co_yield Velder::NextFrame{};
        }
    }

    // This comes after both cells and big objects are placed, because SetUpFromDesign only reaches
    // pieces that are already live. Templates without INeedToBeSetup are left out, which is what
    // its cast relies on.
    for (const auto& [name, prefab] : contentMap) {
        if (!dynamic_cast<INeedToBeSetup*>(prefab.Get())) {
            continue;
        }
        if (SetUpFromDesign(name, prefab, *design) && pacing.GetAccess()) {
            co_yield Velder::NextFrame{};
        }
        if (pacing.GetAccess()) {
            co_yield Velder::NextFrame{};
        }
    }

    if (design->showWindFX && !design->windPrefab.empty()) {
        if (const auto wind = Velder::Resources::Load<Velder::VelderEntity>(design->windPrefab)) {
            Velder::Instantiate(wind);
        }
    }

    // The pass runs as a routine of its own and may outlive this one, so it takes the design
    // reference and the map by value; a reference to the local map would dangle once this
    // routine's frame is gone.
    StartRoutine(AvoidInitialSolutions(design, contentMap));
}

void FieldAssistant::DrawOutline(const Velder::Ref<SlotRenderer>& reference, const LevelDesign& design) {
    const Velder::Ref<SlotRenderer> outline = Content::Emit<SlotRenderer>(reference);
    outline->GetTransform()->SetParent(sceneFolder, false);
    Ondrel::GameCore::Utils::Reset(outline->GetTransform());
    std::vector<int2> drawn;
    std::vector<int2> cells;
    // Two lists are built from one walk: a cell with an UndeadBlocker goes into the full list but
    // not into the drawn one, so the outline leaves a hole there and still knows that the cell
    // exists.
    for (const Velder::Ref<SlotSettings>& record : design.slots) {
        cells.push_back(record->position);
        if (!record->HasContent("UndeadBlocker")) {
            drawn.push_back(record->position);
        }
    }
    outline->Rebuild(drawn, cells);
}

void FieldAssistant::CreateSlots(const LevelDesign& design, const ContentMap& contentMap) {
    Slot::all.Clear();
    const Velder::Ref<Slot> slotPrefab = Content::GetPrefab<Slot>();
    // Without the slot template no cell can be made, so building stops with an exception here,
    // after the old registry has been emptied.
    if (!slotPrefab) {
        throw Velder::InvalidOperationException("Slot prefab is missing");
    }
    const float spacing = Project::SlotOffset();
    for (const Velder::Ref<SlotSettings>& record : design.slots) {
        const int2 position = record->position;
        // The half added to each coordinate puts the object at the centre of its cell: cell (2, 3)
        // lands at 2.5 and 3.5 times the spacing, and cell (0, 0) has its corner at the origin.
        const Velder::Vector3 world = Velder::Vector3{position.x + 0.5f, position.y + 0.5f, 0} * spacing;
        const Velder::Ref<Slot> slot = Content::Emit<Slot>(slotPrefab);
        slot->Entity()->SetName(SlotName(position));
        slot->GetTransform()->SetPosition(world);
        slot->GetTransform()->SetParent(sceneFolder, true);
        // The world position was given with a depth of 0 while the folder sits at panelZpos, so
        // the depth is set again relative to the folder, which is only possible after parenting.
        Ondrel::GameCore::Utils::SetLocalDepth(slot->GetTransform(), 0);
        slot->position = position;
        // The cell is registered with its position before its contents are set up, so a piece's
        // Setup can already find it by coordinate.
        Slot::all.Set(position, slot);
        for (const Velder::Ref<SlotContent>& content : record->content) {
            if (const Velder::Ref<ISlotContent> prefab = contentMap.GetOr(content->name)) {
                Content::Emit<ISlotContent>(prefab)->Setup(slot);
            }
        }
    }
}

void FieldAssistant::PlaceBigObject(const Velder::Ref<ISlotContent>& prefab, int2 position) {
    // The anchor must exist before anything is made, or the object would stand on nothing.
    const Velder::Ref<Slot> anchor = BigObjectHelper::RequireSlot(position);
    const Velder::Ref<ISlotContent> big = Content::Emit<ISlotContent>(prefab);
    if (auto* shaped = dynamic_cast<IBigObject*>(big.Get())) {
        shaped->BigSetup(anchor);
    }
}

// Matches live pieces to design records by position. The pieces are picked by exact type and the
// records by template name, so a piece whose cell has no record under this name is skipped. The
// result tells only whether pieces of the type exist, not whether one received a record.
bool FieldAssistant::SetUpFromDesign(const std::string& name, const Velder::Ref<ISlotContent>& prefab,
                                     const LevelDesign& design) {
    const Velder::Type& kind = prefab->GetType();
    const std::vector<Velder::Ref<ISlotContent>> live = ILiveContent::GetAll<ISlotContent>(
        [&](const Velder::Ref<ISlotContent>& content) { return content->GetType() == kind; });
    if (live.empty()) {
        return false;
    }
    Velder::OrderedMap<int2, Velder::Ref<SlotContent>> records;
    // Big objects are listed apart from the cells in the design, each with the position of its
    // anchor, so their records have to be gathered from that list.
    if (dynamic_cast<IBigObject*>(prefab.Get())) {
        for (const Velder::Ref<BigObjectSettings>& record : design.bigObjects) {
            if (record->content->name == name) {
                records.Set(record->position, record->content);
            }
        }
    } else {
        for (const Velder::Ref<SlotSettings>& record : design.slots) {
            if (const Velder::Ref<SlotContent> content = record->GetSlotContent(name)) {
                records.Set(record->position, content);
            }
        }
    }
    for (const Velder::Ref<ISlotContent>& content : live) {
        // A live piece need not stand in a cell, and without one there is no position to look up.
        if (!content->slot) {
            continue;
        }
        if (const Velder::Ref<SlotContent> record = records.GetOr(content->slot->position)) {
            dynamic_cast<INeedToBeSetup*>(content.Get())->OnSetupByContentInfo(content->slot, record);
        }
    }
    return true;
}

// Recolours open-coloured chips until the rule finds no match outside the excluded cells or the
// passes run out. The first test takes no exclusions because the list is filled only during a
// pass. The single yield comes after the window is restored, so no other routine gets to see the
// widened area between frames.
Velder::Routine FieldAssistant::AvoidInitialSolutions(Velder::Ref<LevelDesign> design, ContentMap contentMap) {
    const Velder::Ref<SessionInfo> session = SessionInfo::current;
    const Velder::Ref<LevelRule> rule = session->rule;
    std::vector<Velder::Ref<Slot>> excludedSlots;
    // The pass looks at every cell of the board. A deep level opens on one window of it, and a line left in the rest
    // would go off by itself as the view scrolls onto it, taking goals without a move.
    const area window = session->activeArea;
    session->activeArea = design->Area();
    // The active cells are derived from activeArea, so they are recalculated after each change of
    // it; otherwise the rule would go on looking at the old window.
    Slot::CalculateActiveSlots();
    if (rule && rule->IsThereAnySolutions()) {
        int passes = 0;
        do {
            for (const Velder::Ref<SlotSettings>& record : design->slots) {
                for (const Velder::Ref<SlotContent>& content : record->content) {
                    const Velder::Ref<ISlotContent> prefab = contentMap.GetOr(content->name);
                    const Velder::Ref<Slot> slot = Slot::all.GetOr(record->position);
                    if (!prefab || !slot || !slot->Chip()) {
                        continue;
                    }
                    // A record with a fixed colour, whatever its kind, puts its cell on the
                    // excluded list, since the design's choice must stand. The search keeps a cell
                    // from being added again on later passes.
                    if (!content->unknownColor) {
                        if (std::ranges::find(excludedSlots, slot) == excludedSlots.end()) {
                            excludedSlots.push_back(slot);
                        }
                        continue;
                    }
                    // Only plain coloured chips may change: blocks, bombs and colourless pieces
                    // keep what they were given even when their record leaves the colour open.
                    if (!prefab.Is<IChip>() || prefab.Is<IBomb>() || !prefab->Colored()) {
                        continue;
                    }
                    RecolorSlot(slot, content);
                }
            }
        } while (++passes < maxColorPasses && rule->IsThereAnySolutions(excludedSlots));
    }
    session->activeArea = window;
    Slot::CalculateActiveSlots();
    co_yield Velder::NextFrame{};
}

// Redraws the colour of one cell while the rule still sees a match through it, at most
// maxRecolorings times. Only colours that the session's mask maps to are drawn, so the chip stays
// within the level's palette.
void FieldAssistant::RecolorSlot(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& record) {
    const Velder::Ref<LevelRule> rule = SessionInfo::current->rule;
    std::vector<ItemColor> palette;
    for (const auto& [from, to] : SessionInfo::current->colorMask) {
        palette.push_back(to);
    }
    for (int attempt = 0; attempt < maxRecolorings && rule->ThereIsASolution(slot); ++attempt) {
        IColored* chip = slot->Chip() ? slot->Chip()->Colored() : nullptr;
        if (!chip) {
            return;
        }
        const ItemColor previous = chip->color;
        // With a single colour in play there is nothing else to draw.
        if (std::ranges::all_of(palette, [&](ItemColor color) { return color == previous; })) {
            return;
        }
        ItemColor drawn = previous;
        // Drawing repeats until the colour differs. With two colours in the palette and the first
        // one on the chip, only the second can come out; if that matches too, the next attempt
        // goes back to the first.
        while (drawn == previous) {
            drawn = Ondrel::GameCore::Utils::GetRandom(palette);
        }
        chip->color = drawn;
        // The design record receives the drawn colour as well, so that code reading the record
        // later agrees with the chip on the board.
        record->Item("color")->ItemColor = drawn;
        // Everything coloured in the cell takes the same colour, not just the chip, and each piece
        // is repainted because setting the field is a separate step from changing its look.
        for (const Velder::Ref<ISlotContent>& content : slot->Content()) {
            if (IColored* colored = content ? content->Colored() : nullptr) {
                colored->color = drawn;
                Repaint(content, drawn);
            }
        }
    }
}

Velder::Ref<ISlotContent> FieldAssistant::CreateNewContent(const Velder::Ref<ISlotContent>& reference,
                                                           const Velder::Ref<Slot>& slot,
                                                           Velder::Vector3 positionOffset, ItemColor color) {
    if (!slot) {
        return nullptr;
    }
    const Velder::Ref<ISlotContent> copy = Content::Emit<ISlotContent>(reference);
    if (reference) {
        copy->Entity()->SetName(reference->Name());
    }
    if (copy->Colored()) {
        ISlotContent::Repaint(copy, color);
    }
    const Velder::Ref<Velder::Transform>& transform = copy->GetTransform();
    // A piece made in a cell that holds a chip starts where that chip is now, even in mid-fall,
    // and the offset is ignored. The offset counts only for a cell without a chip, as when a
    // generator lets one in from outside.
    if (const Velder::Ref<IChip>& chip = slot->Chip()) {
        transform->SetPosition(chip->GetTransform()->Position());
    } else {
        transform->SetPosition(slot->GetTransform()->Position() + positionOffset);
    }
    slot->AttachContent(copy);
    copy->Entity()->SetLayerRecursively(slot->Entity()->Layer());
    transform->SetParent(slot->GetTransform(), true);
    // Particles get their layer after the recursive call above, which would otherwise put them
    // back on the cell's layer.
    if (const Velder::Ref<ParticleEffect> particles = copy->GetComponentInChildren<ParticleEffect>(true)) {
        particles->Entity()->SetLayerRecursively(_layerTop);
    }
    // The back reference is set before OnSetup, so the piece can already reach its cell there.
    copy->slot = slot;
    if (auto* setup = dynamic_cast<INeedToBeSetup*>(copy.Get())) {
        setup->OnSetup(slot);
    }
    return copy;
}

Velder::Ref<ISlotContent> FieldAssistant::Add(const Velder::Ref<ISlotContent>& reference, Velder::Ref<Slot> slot,
                                              ItemColor color) {
    // A null cell means a random one is wanted. Chips and blocks may only take an unblocked cell
    // with a default chip, so special pieces are not overwritten; a modifier needs a cell without
    // one of its own type; other content may land on any active cell.
    if (!slot) {
        std::vector<Velder::Ref<Slot>> candidates;
        for (const auto& [position, cell] : Slot::allActive) {
            if (!cell) {
                continue;
            }
            if (reference && (reference.Is<IChip>() || reference.Is<IBlock>())) {
                if (!cell->block && cell->Chip() && cell->Chip().Is<IDefaultSlotContent>()) {
                    candidates.push_back(cell);
                }
            } else if (reference && reference.Is<ISlotModifier>()) {
                const Velder::Type& kind = reference->GetType();
                if (!cell->CheckModifier(
                        [&](const Velder::Ref<ISlotModifier>& modifier) { return modifier->GetType() == kind; })) {
                    candidates.push_back(cell);
                }
            } else {
                candidates.push_back(cell);
            }
        }
        slot = Ondrel::GameCore::Utils::GetRandom(candidates);
    }
    if (!slot) {
        return nullptr;
    }
    Velder::Ref<ISlotContent> replaced;
    // A chip pushes out only a chip and a block only a block. Other content, such as a modifier,
    // replaces nothing and joins what the cell holds.
    if (reference.Is<IChip>()) {
        replaced = slot->Chip();
    } else if (reference.Is<IBlock>()) {
        replaced = slot->block;
    }
    if (replaced) {
        // A colour given by the caller wins. Only an unknown one is taken from the old piece, and
        // it has to be read before that piece is hidden.
        if (color == ItemColor::Unknown && replaced->Colored()) {
            color = replaced->Colored()->color;
        }
        // Listeners hear of the removal while the old piece is still in place, and of the addition
        // only once the new one is fully set up.
        Project::onSlotContentPrepareToDestroy.Raise(replaced);
        replaced->Hide();
    }
    const Velder::Ref<ISlotContent> added = CreateNewContent(reference, slot, Velder::Vector3::Zero, color);
    Project::onSlotContentAdded.Raise(added);
    return added;
}

Velder::Routine FieldAssistant::AddAfterSwap(Velder::Ref<ISlotContent> reference, Velder::Ref<Slot> slot,
                                             ItemColor color) {
    // Checked in the same frame as the piece is put, before a new swap can begin.
    while (slot && slot->swapping) {
        co_yield Velder::NextFrame{};
    }
    // The cell is tested again after the wait, because a null cell would make Add choose a random
    // one instead.
    if (slot) {
        Add(reference, slot, color);
    }
}

Velder::Ref<ISlotContent> FieldAssistant::Add(const Velder::Ref<ISlotContent>& reference, int2 slotCoord,
                                              ItemColor color) {
    const Velder::Ref<Slot> slot = Slot::all.GetOr(slotCoord);
    // The check cannot be left to the other overload: a coordinate without a cell would reach it
    // as null and the piece would appear at random somewhere else.
    return slot ? Add(reference, slot, color) : nullptr;
}

void FieldAssistant::RemoveField() {
    ILiveContent::KillEverything();
    // A lock left by a destruction or a mix cut short would stop gravity in every later level.
    ISlotContent::gravityLockers.clear();
    ISlotContent::rainbowLockers.clear();
    if (sceneFolder) {
        Velder::Destroy(sceneFolder->Entity());
    }
}

void FieldAssistant::StartGoals() {
    // A level started from the editor has no introduction: the animating flag is not raised and
    // the finish event does not fire.
    if (LevelAssistant::fromLevelEditor) {
        return;
    }
    IsGoalsAnimating = true;
    const Velder::Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr);
    // While the scene is still changing, the screen is put off until the transition ends;
    // OnFinishGoals then runs as the listener instead of being called directly.
    if (transitions && transitions->IsInTransition) {
        transitions->OnFinishTransition.Add(this, &FieldAssistant::OnFinishGoals);
    } else {
        OnFinishGoals();
    }
}

void FieldAssistant::OnFinishGoals() {
    if (const auto transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        // The listener is taken off on its first call, or each later transition would open the
        // goals screen again.
        transitions->OnFinishTransition.Remove(this, &FieldAssistant::OnFinishGoals);
    }
    const Velder::Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    const Velder::Ref<TutorialScreenView> tutorial = Velder::FindObjectOfType<TutorialScreenView>();
    const Velder::Ref<Velder::VelderEntity> overlay =
        tutorial ? Velder::Ref<Velder::VelderEntity>(tutorial->Entity()) : nullptr;
    if (!screen) {
        // Without its screen the introduction is over at once; waiting on it would hold the dialogues for ever.
        OnFinishAnimationGoals(nullptr);
        return;
    }
    screen->Init(Services::Resolve<UIStackController>({}, nullptr), Services::Resolve<PlayerManager>({}, nullptr));
    // The tutorial overlay is hidden while the goals are shown. The finishing callback holds on to
    // it, so the same object is switched on again afterwards.
    if (overlay) {
        overlay->SetActive(false);
    }
    screen->OnFinishAnimation.Add(this, [this, overlay] { OnFinishAnimationGoals(overlay); });
}

void FieldAssistant::OnFinishAnimationGoals(const Velder::Ref<Velder::VelderEntity>& screenView) {
    // The flag drops before the event is raised, so a listener that checks it already sees the
    // introduction as over.
    IsGoalsAnimating = false;
    if (screenView) {
        screenView->SetActive(true);
    }
    if (OnFinishGoalsAnimation.HasListeners()) {
        OnFinishGoalsAnimation.Raise();
    }
}

/*
 * Builds the board that the tests share and clears it again: AddSlot enters cells in static lists,
 * which the destructor empties together with the locks and the board's events.
 */
#include "board_fixture.h"

#include "game/match3/session/project.h"

namespace Testing {

BoardTest::BoardTest() {
    WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml",
               "type: GlobalDependencyConfigurer\nInstallers: []\n");
}

BoardTest::~BoardTest() {
    ILiveContent::KillEverything();
    Slot::all.Clear();
    Slot::allActive.Clear();
    ISlotContent::gravityLockers.clear();
    ISlotContent::rainbowLockers.clear();
    Project::ClearDelegates();
}

Velder::Ref<Slot> BoardTest::AddSlot(int2 position) {
    const Velder::Ref<Slot> slot = Spawn("{ Slot: ~, BoxCollider2D: ~ }")->GetComponent<Slot>();
    slot->position = position;
    // Cell (2, -1) lies two slot offsets right of the origin and one below it.
    slot->GetTransform()->SetPosition(Velder::Vector3(position.ToVector2() * Project::SlotOffset(), 0));
    ILiveContent::Add(slot);
    Slot::all.Add(position, slot);
    return slot;
}

void BoardTest::AddSlots(const area& cells) {
    for (const int2 position : cells.GetPoints()) {
        AddSlot(position);
    }
}

} // namespace Testing

#pragma once

#include "game/match3/board/slot.h"
#include "game/match3/kit/grid/area.h"
#include "support/engine_test.h"

namespace Testing {

/// A board built by hand: cells at grid positions, one world unit per cell scaled by the slot distance. The
/// application has no global services, so a level's rule that asks for the meta game finds nothing, as in a level
/// opened from the editor.
class BoardTest : public EngineTest {
protected:
    BoardTest();
    ~BoardTest() override;

    Velder::Ref<Slot> AddSlot(int2 position);
    /// Each cell of the rectangle.
    void AddSlots(const area& cells);
    /// Instantiates a content from YAML as a live object and sets it up on the cell.
    template <class T>
    Velder::Ref<T> Put(const Velder::Ref<Slot>& slot, const std::string& yaml) {
        const Velder::Ref<T> content = Spawn(yaml)->GetComponent<T>();
        ILiveContent::Add(content);
        content->Setup(slot);
        return content;
    }
};

} // namespace Testing

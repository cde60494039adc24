/*
 * Binds the demo's cells, rows and data source to the field names that scene text uses, and adds
 * the little behaviour they need on top of the list and table framework. EggSource fills Data over
 * several frames, EggCell shows whichever record _data holds at the time, and NameTable looks up a
 * row's own size before asking its base class.
 */
#include "lists_demo.h"

#include "engine/assets/resources.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/scroll_rect.h"

namespace UiTests {

using namespace Velder;

void EggCell::Describe(TypeBuilder<EggCell>& type) {
    type.Field("_label", &EggCell::_label);
    type.Field("_icon", &EggCell::_icon);
    type.Field("_eggs", &EggCell::_eggs);
}
VELDER_REGISTER(EggCell);

void EggCell::ShowData() {
    ++shown;
    if (_label) {
        _label->SetText(_data->Title);
    }
    if (_icon && !_eggs.empty()) {
        // Indexing by UID keeps a record's sprite the same when another cell with the same sprites
        // shows it: with 3 sprites, UID 7 takes index 1.
        _icon->SetSprite(_eggs[_data->UID % _eggs.size()]);
    }
}

void EggSource::Describe(TypeBuilder<EggSource>& type) {
    type.Field("Count", &EggSource::Count);
    type.Field("PerFrame", &EggSource::PerFrame);
}
VELDER_REGISTER(EggSource);

Routine EggSource::Load() {
    return Fill(this);
}

// The Ref parameter is copied into the coroutine frame, so the routine holds its own reference
// across each yield instead of a bare this.
Routine EggSource::Fill(Ref<EggSource> source) {
    while (static_cast<int>(source->Data.size()) < source->Count) {
        // Count is tested here too, so the last batch may be short: 1000 records at 400 per frame
        // come as 400, 400 and 200. PerFrame has to be at least 1 for the outer loop to advance.
        for (int made = 0; made < source->PerFrame && static_cast<int>(source->Data.size()) < source->Count; ++made) {
            source->Data.push_back(source->CreateCellData());
        }
        co_yield nullptr;
    }
}

Ref<EggRecord> EggSource::CreateCellData() {
    const auto record = Make<EggRecord>();
    // The record is not in Data yet, so titles count from one: index 500 is "Egg 501".
    record->Title = "Egg " + std::to_string(Data.size() + 1);
    return record;
}

void EggList::Describe(TypeBuilder<EggList>& type) {
    type.Base<UIScrollRectExtension<EggRecord, EggCell>>();
}
VELDER_REGISTER(EggList);

int EggList::LiveCells() const {
    return static_cast<int>(ScrollRect->content->Entity()->GetComponentsInChildren<EggCell>().size());
}

void NameRow::Describe(TypeBuilder<NameRow>& type) {
    type.Field("_label", &NameRow::_label);
}
VELDER_REGISTER(NameRow);

void NameRow::UpdateData(const std::string& data) {
    text = data;
    if (_label) {
        _label->SetText(data);
    }
}

void NameTable::Describe(TypeBuilder<NameTable>& type) {
    type.Base<UISimpleTableController<NameRow, std::string>>();
}
VELDER_REGISTER(NameTable);

Vector2 NameTable::GetSizeForElement(const Ref<Table>& tableView, int index) {
    const auto found = _sizes.find(index);
    return found != _sizes.end() ? found->second : UISimpleTableController::GetSizeForElement(tableView, index);
}

} // namespace UiTests

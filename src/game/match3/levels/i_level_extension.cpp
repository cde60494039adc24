/*
 * Reads, writes, copies and looks up the settings that a level extension has for the board and for
 * single cells. `slotParameters` is the list that gets saved, and `_slots` is an index over it
 * that BuildIndex makes on first use. Item, SetItem and ClearSlots keep the two in step; code that
 * changes the list directly must call Refresh, or indexed look-ups go on answering from the old
 * state.
 */
#include "game/match3/levels/i_level_extension.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/levels/level_xml.h"

#include <pugixml.hpp>

using namespace Velder;
using namespace LevelXml;

using Info = ILevelExtension::LevelExtensionInfo;

// The cell's part

const Ref<LevelParameter>& SlotExtension::Item(const std::string& parameterName) {
    // Asking for a missing name adds a parameter of that name, so a look-up can change what is
    // saved; HasParameter tests without adding. The reference points into the vector, and a later
    // addition can invalidate it.
    return LevelParameterList::Get(parameters, parameterName);
}

bool SlotExtension::HasParameter(const std::string& parameterName) const {
    return LevelParameterList::Has(parameters, parameterName);
}

void SlotExtension::Deserialize(const pugi::xml_node& element) {
    coord = ReadCoordinate(Required(element, "coord"));
    for (const pugi::xml_node& child : element.children("param")) {
        Ref<LevelParameter> parameter = Make<LevelParameter>();
        parameter->Deserialize(child);
        parameters.push_back(parameter);
    }
}

void SlotExtension::Serialize(pugi::xml_node& element) const {
    element.append_attribute("coord") = coord.ToString().c_str();
    for (const Ref<LevelParameter>& parameter : parameters) {
        parameter->Serialize(element, "param");
    }
}

Ref<SlotExtension> SlotExtension::Clone() const {
    Ref<SlotExtension> copy = Make<SlotExtension>(coord);
    // The parameters are cloned one by one, so editing the copy leaves this record alone.
    copy->parameters = LevelParameterList::Clone(parameters);
    return copy;
}

// The record

Ref<Info> Info::CteateAndDeserialize(const pugi::xml_node& element) {
    const pugi::xml_attribute type = element.attribute("type");
    // A missing "type" and an empty one differ: the first gives no record at all, the second a
    // record without a template.
    if (!type) {
        return nullptr;
    }
    const std::string name = type.value();
    Ref<Info> info = Make<Info>(name.empty() ? nullptr : Content::GetPrefab<ILevelExtension>(name));
    info->ReadChildren(element);
    return info;
}

pugi::xml_node Info::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    // Without a template the element stays bare: cells and settings are not written, and reading
    // it back gives null.
    if (prefab) {
        element.append_attribute("type") = prefab->Name().c_str();
        WriteChildren(element);
    }
    return element;
}

void Info::Serialize(pugi::xml_node& element) const {
    pugi::xml_node inner = element.append_child("info");
    WriteChildren(inner);
}

void Info::Deserialize(const pugi::xml_node& element) {
    ReadChildren(RequiredChild(element, "info"));
}

// Appends to both lists without clearing them, so reading into a filled record adds to what it
// holds.
void Info::ReadChildren(const pugi::xml_node& element) {
    for (const pugi::xml_node& child : element.children("slot")) {
        Ref<SlotExtension> slot = Make<SlotExtension>();
        slot->Deserialize(child);
        slotParameters.push_back(slot);
    }
    for (const pugi::xml_node& child : element.children("level")) {
        Ref<LevelParameter> parameter = Make<LevelParameter>();
        parameter->Deserialize(child);
        levelParameters.push_back(parameter);
    }
    // The list has grown behind the index, so the index is dropped and rebuilt at the next
    // look-up.
    _slots.reset();
}

void Info::WriteChildren(pugi::xml_node& element) const {
    for (const Ref<SlotExtension>& slot : slotParameters) {
        pugi::xml_node child = element.append_child("slot");
        slot->Serialize(child);
    }
    for (const Ref<LevelParameter>& parameter : levelParameters) {
        parameter->Serialize(element, "level");
    }
}

// Walks the list and leaves the index alone, which lets it be const. With duplicates the first
// record wins, the same one that BuildIndex keeps.
Ref<SlotExtension> Info::GetSlot(int2 coord) const {
    for (const Ref<SlotExtension>& slot : slotParameters) {
        if (slot->coord == coord) {
            return slot;
        }
    }
    return nullptr;
}

void Info::BuildIndex() {
    if (_slots) {
        return;
    }
    _slots.emplace();
    std::vector<Ref<SlotExtension>> kept;
    for (const Ref<SlotExtension>& slot : slotParameters) {
        if (!_slots->Contains(slot->coord)) {
            _slots->Set(slot->coord, slot);
            kept.push_back(slot);
        }
    }
    // The shortened list replaces the old one, so a dropped duplicate also disappears from what
    // Serialize writes. Of two records for (1,1), the earlier stays.
    slotParameters = std::move(kept);
}

Ref<SlotExtension> Info::Item(int2 coord, bool createIfNeeded) {
    BuildIndex();
    if (const Ref<SlotExtension> found = _slots->GetOr(coord)) {
        return found;
    }
    if (!createIfNeeded) {
        return nullptr;
    }
    Ref<SlotExtension> created = Make<SlotExtension>(coord);
    // A new record goes into both the list and the index; in the list alone it would be saved but
    // not found, in the index alone found but not saved.
    slotParameters.push_back(created);
    _slots->Set(coord, created);
    return created;
}

void Info::SetItem(int2 coord, bool createIfNeeded, const Ref<SlotExtension>& value) {
    BuildIndex();
    if (value && value->coord != coord) {
        return;
    }
    if (const Ref<SlotExtension> held = _slots->GetOr(coord)) {
        // The held record leaves both containers before the new one is added, so a cell never has
        // two. A replaced cell moves to the end of the list.
        std::erase(slotParameters, held);
        _slots->Remove(coord);
    }
    if (value) {
        slotParameters.push_back(value);
        _slots->Set(coord, value);
    }
}

bool Info::ContainsSlot(const SlotPredicate& predicate) {
    return static_cast<bool>(FindSlot(predicate));
}

Ref<SlotExtension> Info::FindSlot(const SlotPredicate& predicate) {
    BuildIndex();
    for (const auto& [coord, slot] : *_slots) {
        if (predicate(slot)) {
            return slot;
        }
    }
    return nullptr;
}

void Info::ClearSlots() {
    slotParameters.clear();
    // An index that was never built needs no clearing, since it will be built from the list as it
    // is then.
    if (_slots) {
        _slots->Clear();
    }
}

Ref<Info> Info::Clone() const {
    // The template is shared while cells and settings are cloned. The copy starts without an index
    // and builds its own.
    Ref<Info> copy = Make<Info>(prefab);
    for (const Ref<SlotExtension>& slot : slotParameters) {
        copy->slotParameters.push_back(slot->Clone());
    }
    copy->levelParameters = LevelParameterList::Clone(levelParameters);
    return copy;
}

// The extension

void ILevelExtension::Describe(TypeBuilder<ILevelExtension>& type) {}

void ILevelExtension::Deserialize(const pugi::xml_node& element, const Ref<LevelExtensionInfo>& target) {
    target->Deserialize(element);
}

void ILevelExtension::Serialize(pugi::xml_node& element) {
    if (info) {
        info->Serialize(element);
    }
}

VELDER_REGISTER(ILevelExtension);

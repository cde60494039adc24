/*
 * Keeps named events in a list that is searched from the front, so of two entries with the same
 * key the first wins.
 */
#include "game/meta/cutscenes/tracks/event_table.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

void EventTable::Entry::Describe(TypeBuilder<Entry>& type) {
    type.Field("m_Key", &Entry::m_Key);
    type.Field("m_Event", &Entry::m_Event);
}

void EventTable::Describe(TypeBuilder<EventTable>& type) {
    type.Field("m_Entries", &EventTable::_entries);
}
VELDER_REGISTER(EventTable);

BoundEvent<>* EventTable::GetEvent(const std::string& key, bool addIfNotFound) {
    for (Entry& entry : _entries) {
        if (entry.m_Key == key) {
            return &entry.m_Event;
        }
    }
    // Growing the vector can move its entries, which is why earlier pointers do not survive an
    // addition.
    return addIfNotFound ? &_entries.emplace_back(key).m_Event : nullptr;
}

int EventTable::IndexOf(const BoundEvent<>* evt) const {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Compares addresses, not keys.
        if (&_entries[i].m_Event == evt) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

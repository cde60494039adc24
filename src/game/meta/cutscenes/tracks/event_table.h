#pragma once

#include "engine/scene/bound_event.h"
#include "engine/scene/velder_behaviour.h"

/// The named events that a cutscene's event track can raise.
class EventTable final : public Velder::VelderBehaviour {
public:
    struct Entry {
        static void Describe(Velder::TypeBuilder<Entry>& type);

        std::string m_Key;
        Velder::BoundEvent<> m_Event;
    };

    static void Describe(Velder::TypeBuilder<EventTable>& type);

    /// The first of that name, or null. The pointer lasts until an entry is added.
    Velder::BoundEvent<>* GetEvent(const std::string& key, bool addIfNotFound);
    /// The index of the entry that holds this very event, or -1.
    int IndexOf(const Velder::BoundEvent<>* evt) const;

private:
    std::vector<Entry> _entries;
};

/*
 * Collects tracked events in memory so that a test can inspect them. The three event methods,
 * plain, system and urgent, append to one list in call order without noting which of them was
 * used.
 */
#pragma once

#include "framework/backend/tracking/i_event_tracker.h"

#include <string>
#include <vector>

namespace Testing {

/// Keeps the events it is given in place of sending them to the backend.
class RecordingEventTracker final : public Velder::Object, public Tessaro::ServerEvents::IEventTracker {
public:
    struct Tracked {
        std::string Name;
        EventData Data;
    };

    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    // Reports success although nothing is sent.
    bool Send() override { return true; }
    void Dispose() override {}
    // The error delegate is left unnamed and is never called, so a caller cannot wait for it.
    void TrackSystemEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate) override {
        Events.push_back({name, data});
    }
    void TrackUrgentSystemEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate) override {
        Events.push_back({name, data});
    }
    void TrackEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate) override {
        Events.push_back({name, data});
    }
    // Funnels, level-ups and resources are dropped and leave no trace in `Events`.
    void TrackFunnel(const Tessaro::ServerEvents::FunnelOperation&) override {}
    void TrackLevelUp(int, const EventData&) override {}
    void TrackResource(const Tessaro::ServerEvents::ResourceOperation&) override {}

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Tracked& event : Events) {
            names.push_back(event.Name);
        }
        return names;
    }

    // Neither `Reset` nor `Dispose` clears the list, so it can still be read after a match has
    // been taken down.
    std::vector<Tracked> Events;
};

} // namespace Testing

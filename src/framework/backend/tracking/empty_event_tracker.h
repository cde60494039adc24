#pragma once

#include "framework/backend/tracking/i_event_tracker.h"

namespace Tessaro::ServerEvents {

/// Drops every event and never calls back; a tracker that keeps some events derives from it and overrides those.
class DroppingEventTracker : public Velder::Object, public IEventTracker {
public:
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    bool Send() override { return true; }
    void Dispose() override {}
    void TrackSystemEvent(const std::string&, const EventData&, Base::ErrorDelegate) override {}
    void TrackUrgentSystemEvent(const std::string&, const EventData&, Base::ErrorDelegate) override {}
    void TrackEvent(const std::string&, const EventData&, Base::ErrorDelegate) override {}
    void TrackFunnel(const FunnelOperation&) override {}
    void TrackLevelUp(int, const EventData&) override {}
    void TrackResource(const ResourceOperation&) override {}
};

/// Stands in for the tracker when tracking is off.
class EmptyEventTracker final : public DroppingEventTracker {
public:
    void TrackGameLoaded() {}
};

} // namespace Tessaro::ServerEvents

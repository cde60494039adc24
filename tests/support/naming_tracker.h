#pragma once

#include "framework/backend/tracking/i_event_tracker.h"

#include <string>
#include <vector>

namespace Testing {

/// Keeps the names of the system events it is given, in order, marking those sent as urgent.
class NamingTracker final : public Velder::Object, public Tessaro::ServerEvents::IEventTracker {
public:
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    bool Send() override { return true; }
    void Dispose() override {}
    void TrackSystemEvent(const std::string& name, const EventData&, Tessaro::Base::ErrorDelegate) override {
        names.push_back(name);
    }
    void TrackUrgentSystemEvent(const std::string& name, const EventData&, Tessaro::Base::ErrorDelegate) override {
        names.push_back("urgent " + name);
    }
    void TrackEvent(const std::string&, const EventData&, Tessaro::Base::ErrorDelegate) override {}
    void TrackFunnel(const Tessaro::ServerEvents::FunnelOperation&) override {}
    void TrackLevelUp(int, const EventData&) override {}
    void TrackResource(const Tessaro::ServerEvents::ResourceOperation&) override {}

    std::vector<std::string> names;
};

} // namespace Testing

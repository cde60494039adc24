#pragma once

#include "framework/backend/tracking/empty_event_tracker.h"

#include <string>
#include <vector>

namespace Testing {

/// Keeps the names of the system events it is given, in order, marking those sent as urgent.
class NamingTracker final : public Tessaro::ServerEvents::DroppingEventTracker {
public:
    void TrackSystemEvent(const std::string& name, const EventData&, Tessaro::Base::ErrorDelegate) override {
        names.push_back(name);
    }
    void TrackUrgentSystemEvent(const std::string& name, const EventData&, Tessaro::Base::ErrorDelegate) override {
        names.push_back("urgent " + name);
    }

    std::vector<std::string> names;
};

} // namespace Testing

/*
 * Turns each tracker call into one line of text, so that a test can compare a whole run with a
 * list of strings. Both system event calls pass through `TrackEvent`, which lets the `DataSetup`
 * handlers add their keys before it writes the line. Funnel steps, level-ups and resources skip
 * those handlers, so their lines carry no game block.
 */
#pragma once

#include "framework/backend/tracking/empty_event_tracker.h"
#include "framework/backend/tracking/operations.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_serializer.h"

#include <string>
#include <vector>

namespace Testing {

/// Writes down what the game hands to the backend's tracker, in order, with the game block that every event gets.
class RecordingTracker final : public Tessaro::ServerEvents::DroppingEventTracker {
public:
    void TrackSystemEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate) override {
        TrackEvent(name, data);
    }
    void TrackUrgentSystemEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate) override {
        TrackEvent(name, data);
    }
    void TrackEvent(const std::string& name, const EventData& data, Tessaro::Base::ErrorDelegate = {}) override {
        // Null data becomes an empty dictionary, so the handlers have something to write into and
        // the line still ends in JSON.
        const EventData event = data ? data : Velder::Make<Tessaro::Attributes::AttrDic>();
        // Must come before the serialization below, or the keys that handlers add would be absent
        // from the line.
        DataSetup.Raise(event);
        Events.push_back(name + " " + Tessaro::Attributes::JsonAttrSerializer().SerializeString(event));
    }
    void TrackFunnel(const Tessaro::ServerEvents::FunnelOperation& operation) override {
        // An empty type leaves a trailing space, as in "funnel 00-10000 ".
        Events.push_back("funnel " + operation.Step + " " + operation.Type);
    }
    void TrackLevelUp(int level, const EventData&) override { Events.push_back("level_up " + std::to_string(level)); }
    void TrackResource(const Tessaro::ServerEvents::ResourceOperation& operation) override {
        ResourceOperations.push_back(operation);
        Events.push_back("resource " + operation.ResourceName + " " + std::to_string(operation.Amount) + " " +
                         Tessaro::Attributes::JsonAttrSerializer().SerializeString(operation.AdditionalData));
    }

    std::vector<std::string> Events;
    /// The resource records whole, with the category, subcategory and item that `Events` leaves out.
    std::vector<Tessaro::ServerEvents::ResourceOperation> ResourceOperations;
};

} // namespace Testing

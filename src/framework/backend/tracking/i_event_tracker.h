#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::ServerEvents {

struct FunnelOperation;
class ResourceOperation;

enum class EventTrackerErrorType { OutOfSync, HttpResponse, SessionLost, Exception };

/// Reports analytics events to the backend.
class IEventTracker : public virtual IDisposable {
public:
    using EventData = Velder::Ref<Attributes::AttrDic>;

    /// Raised with the data of each event, so that listeners can add to it.
    Velder::Event<const EventData&> DataSetup;
    Velder::Event<EventTrackerErrorType, const Base::Error&> GeneralError;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    /// Returns false when the send has to wait for the one before it.
    virtual bool Send() = 0;

    virtual void TrackSystemEvent(const std::string& name, const EventData& data = nullptr,
                                  Base::ErrorDelegate callback = {}) = 0;
    virtual void TrackUrgentSystemEvent(const std::string& name, const EventData& data = nullptr,
                                        Base::ErrorDelegate callback = {}) = 0;
    virtual void TrackEvent(const std::string& name, const EventData& data = nullptr,
                            Base::ErrorDelegate callback = {}) = 0;
    virtual void TrackFunnel(const FunnelOperation& operation) = 0;
    virtual void TrackLevelUp(int level, const EventData& data = nullptr) = 0;
    virtual void TrackResource(const ResourceOperation& operation) = 0;
};

} // namespace Tessaro::ServerEvents

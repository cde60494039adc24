/*
 * Keeps one process-wide record of the tracking settings and of the conversion data to report.
 * StartTracking stores its arguments and sends that data to the named object, where Receiver
 * passes it to its callback. The setters share one mutex, so SetConversionData has to come before
 * the start it should affect.
 */
#include "host/social/attribution.h"

#include "engine/core/reflection/type_builder.h"
#include "host/messages/native_messages.h"

#include <mutex>

namespace Host::Attribution {
namespace {

constexpr const char* OrganicInstall = R"({"af_status":"Organic","af_message":"organic install"})";

struct Library {
    std::mutex mutex;
    State state;
    std::string conversionData = OrganicInstall;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

} // namespace

VELDER_REGISTER(Receiver);

void Receiver::Describe(Velder::TypeBuilder<Receiver>& type) {
    // StartTracking sends to exactly this name, so the two texts have to change together.
    type.Method("onConversionDataReceived", &Receiver::OnConversionDataReceived);
}

void Receiver::OnConversionDataReceived(const std::string& json) {
    // Calling an empty std::function would throw, so a message with no callback set is dropped.
    if (OnConversionData) {
        OnConversionData(json);
    }
}

void SetDeveloperKey(const std::string& key) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state.DeveloperKey = key;
}

void SetAppId(const std::string& appId) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state.AppId = appId;
}

void SetCustomerUserId(const std::string& userId) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state.CustomerUserId = userId;
}

void SetDebug(bool debug) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state.Debug = debug;
}

void StartTracking(const std::string& developerKey, const std::string& receiverObject) {
    std::string conversion;
    {
        // The data is copied under the lock and sent after it is released: the mutex is not
        // recursive, and a handler run from the send could call back into these functions.
        const std::scoped_lock lock(TheLibrary().mutex);
        Library& library = TheLibrary();
        library.state.DeveloperKey = developerKey;
        library.state.Receiver = receiverObject;
        ++library.state.TrackingStarts;
        conversion = library.conversionData;
    }
    NativeMessages::SendToObject(receiverObject, "onConversionDataReceived", conversion);
}

const State& Current() {
    return TheLibrary().state;
}

void SetConversionData(std::string json) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().conversionData = std::move(json);
}

void Reset() {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().state = {};
    // Kept outside State, so clearing the state alone would leave it set.
    TheLibrary().conversionData = OrganicInstall;
}

} // namespace Host::Attribution

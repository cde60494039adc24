#pragma once

#include "engine/scene/velder_behaviour.h"

#include <functional>
#include <string>

/// The install-attribution library of a phone. Once tracking starts it tells the receiver object, by a native message
/// to its "onConversionDataReceived", how the install came about, as JSON.
namespace Host::Attribution {

struct State {
    std::string DeveloperKey;
    std::string AppId;
    std::string CustomerUserId;
    bool Debug = false;
    int TrackingStarts = 0;
    std::string Receiver;
};

void SetDeveloperKey(const std::string& key);
void SetAppId(const std::string& appId);
void SetCustomerUserId(const std::string& userId);
void SetDebug(bool debug);
/// Sends the conversion data to the receiver.
void StartTracking(const std::string& developerKey, const std::string& receiverObject);

const State& Current();
/// What the next start reports; an organic install unless a test says otherwise.
void SetConversionData(std::string json);
void Reset();

/// The scene component that hears the library's messages.
class Receiver final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<Receiver>& type);

    std::function<void(const std::string& json)> OnConversionData;

private:
    void OnConversionDataReceived(const std::string& json);
};

} // namespace Host::Attribution

/*
 * Connects the device's attribution library to the tracker interface. Init creates a receiver
 * entity for the library's answers, TrackInstall starts tracking under that entity's name, and
 * each answer passes through ParseDataReceived. Only non-organic installs are raised to listeners.
 * AppsFlyerKey and AppID must be set before Init.
 */
#include "framework/social/services/marketing/tessaro_apps_flyer.h"

#include "engine/core/debug.h"
#include "engine/scene/velder_entity.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "host/social/attribution.h"

using namespace Velder;
using namespace Tessaro::Attributes;

void TessaroAppsFlyer::Init() {
    const Ref<VelderEntity> receiverEntity = VelderEntity::Create(ReceiverName);
    DontDestroyOnLoad(receiverEntity);
    _trackerDelegate = receiverEntity->AddComponent<Host::Attribution::Receiver>();
    // The tracker owns the receiver, so a strong reference in its callback would form a cycle and
    // neither would be freed.
    const Weak<TessaroAppsFlyer> self(this);
    _trackerDelegate->OnConversionData = [self](const std::string& json) {
        if (const Ref<TessaroAppsFlyer> tracker = self) {
            tracker->ParseDataReceived(json);
        }
    };
    Host::Attribution::SetDeveloperKey(AppsFlyerKey);
    Host::Attribution::SetAppId(AppID);
}

void TessaroAppsFlyer::SetUserID(const std::string& userID) {
    Host::Attribution::SetCustomerUserId(userID);
}

void TessaroAppsFlyer::TrackInstall(bool /*isNewInstall*/) {
    // The name must be the one Init gave the receiver entity, hence the shared constant.
    Host::Attribution::StartTracking(AppsFlyerKey, ReceiverName);
}

void TessaroAppsFlyer::SetDebugMode(bool debugMode) {
    Host::Attribution::SetDebug(debugMode);
}

void TessaroAppsFlyer::ParseDataReceived(const std::string& text) {
    if (text.empty()) {
        return;
    }
    try {
        const Ref<Attr> parsed = JsonAttrParser().ParseString(text);
        const Ref<AttrDic> data = parsed ? parsed->AsDic() : Make<AttrDic>();
        ConversionData.Status = data->GetValue("af_status")->ToString();
        const bool nonOrganic = ConversionData.Status == NonOrganicInstall;
        // An organic status clears the three fields, so nothing from an earlier answer remains.
        // With "Non-organic" and a campaign of "spring", Campaign becomes "spring".
        ConversionData.AdId = nonOrganic ? std::optional(data->GetValue("ad_id")->ToString()) : std::nullopt;
        ConversionData.MediaSource =
            nonOrganic ? std::optional(data->GetValue("media_source")->ToString()) : std::nullopt;
        ConversionData.Campaign = nonOrganic ? std::optional(data->GetValue("campaign")->ToString()) : std::nullopt;
        if (nonOrganic) {
            // Listeners get the text exactly as received, not the parsed fields.
            OnDataReceived.Raise({TrackerName, text});
        }
    } catch (const std::exception& failure) {
        Debug::LogWarning(std::string("Unreadable attribution data: ") + failure.what());
    }
}

void TessaroAppsFlyer::Dispose() {
    if (_trackerDelegate) {
        // Destroys the whole entity, not just the component. Clearing the reference makes a second
        // Dispose do nothing.
        Destroy(_trackerDelegate->Entity());
        _trackerDelegate = nullptr;
    }
}

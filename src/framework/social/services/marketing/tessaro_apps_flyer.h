#pragma once

#include "framework/social/services/marketing/marketing.h"

#include <optional>

namespace Host::Attribution {
class Receiver;
}

/// The attribution tracker of the device's attribution library.
class TessaroAppsFlyer final : public Velder::Object, public Tessaro::Marketing::IMarketingTracker {
public:
    static constexpr const char* TrackerName = "appsflyer";
    static constexpr const char* NonOrganicInstall = "Non-organic";
    static constexpr const char* ReceiverName = "AppsFlyerTrackerCallbacks";

    struct AFConversionData {
        std::string Status;
        /// None for an organic install.
        std::optional<std::string> AdId;
        std::optional<std::string> MediaSource;
        std::optional<std::string> Campaign;
    };

    std::string Name() const override { return TrackerName; }
    void Init() override;
    void SetUserID(const std::string& userID) override;
    void TrackInstall(bool isNewInstall) override;
    void SetDebugMode(bool debugMode) override;
    void Dispose() override;

    /// Reads what the library says of the install; a text that is empty or no JSON is ignored.
    void ParseDataReceived(const std::string& text);

    std::string AppsFlyerKey;
    std::string AppID;
    AFConversionData ConversionData;

private:
    /// Hears the library on an object of its own, which outlives scene loads.
    Velder::Ref<Host::Attribution::Receiver> _trackerDelegate;
};

/// Tracks nothing; a test can still make it report.
class EmptyAppsFlyer final : public Velder::Object, public Tessaro::Marketing::IMarketingTracker {
public:
    std::string Name() const override { return TessaroAppsFlyer::TrackerName; }
    void Init() override {}
    void SetUserID(const std::string&) override {}
    void TrackInstall(bool) override {}
    void SetDebugMode(bool) override {}
    void Dispose() override {}

    void Report(const Tessaro::Marketing::TrackerAttributionData& data) { OnDataReceived.Raise(data); }
};

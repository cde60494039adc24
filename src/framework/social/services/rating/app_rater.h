#pragma once

#include "framework/core/disposable.h"
#include "framework/social/services/rating/i_app_rater.h"

#include <cstdint>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
class IAttrStorage;
} // namespace Tessaro::Attributes
namespace Tessaro::AppEvents {
class IAppEvents;
}
namespace Tessaro::Hardware {
class IDeviceInfo;
}

namespace Tessaro::Rating {

/// Counts the player's uses and significant events of this version, remembers their answers, and asks for a rating
/// only once every condition holds. Its record lives in the player preferences.
class AppRater : public Velder::Object, public IAppRater, public IDisposable {
public:
    static constexpr const char* AppRaterInfoKey = "AppRaterInfo";
    static constexpr std::int64_t DayInSeconds = 86400;

    AppRater(Velder::Ref<Hardware::IDeviceInfo> deviceInfo, Velder::Ref<Attributes::IAttrStorage> storage,
             Velder::Ref<AppEvents::IAppEvents> appEvents);

    void SetGetUserLevel(GetUserLevelDelegate getUserLevel) override { GetUserLevel = std::move(getUserLevel); }
    void ShowRateView() override;
    void IncrementUsesCounts(bool canPromptForRating) override;
    void IncrementEventCounts(bool canPromptForRating) override;
    void ResetStatistics() override;
    void OnRequestResult(RateRequestResult result) override;

    void SetGUI(Velder::Ref<IAppRaterGUI> gui);
    /// Starts a new day window when the last one is over.
    void Init() { CheckDayReset(); }
    bool HasRatedAnyVersion();
    std::string ToString() const;
    virtual void RemoveKeys();
    void Dispose() override;

    int UsesUntilPrompt = 20;
    /// -1: any count passes.
    int EventsUntilPrompt = -1;
    std::int64_t DaysUntilPrompt = 30;
    std::int64_t DaysBeforeReminding = 1;
    int UserLevelUntilPrompt = 20;
    /// Negative: no limit.
    int MaxPromptsPerDay = -1;
    bool AnyVersionRateIsValid = false;
    GetUserLevelDelegate GetUserLevel;

protected:
    /// Every condition but the answers and the day's limit.
    virtual bool PreRatingCustomConditionsHaveBeenMet();
    Velder::Ref<Attributes::AttrDic> Info() const { return _appRaterInfo; }

private:
    void OnWasOnBackground();
    void IncrementCount(bool uses, bool events);
    void PromptIfAllowed(bool canPromptForRating);
    bool RatingConditionsHaveBeenMet();
    bool IsConnectedToNetwork() const;
    void CheckDayReset();
    bool HasInfo();
    void LoadInfo();
    void SaveInfo();
    void SaveFirstDefaults(std::int64_t firstUseDate, int uses, int events, bool ratedCurrentVersion,
                           bool ratedAnyVersion, bool declineToRate, std::int64_t reminderRequestDate,
                           int promptsPerDay, std::int64_t lastDayDate);
    std::string CurrentVersion() const;

    Velder::Ref<Hardware::IDeviceInfo> _deviceInfo;
    Velder::Ref<Attributes::IAttrStorage> _storage;
    Velder::Ref<AppEvents::IAppEvents> _appEvents;
    Velder::Ref<Attributes::AttrDic> _appRaterInfo;
    Velder::Ref<IAppRaterGUI> _gui;
};

} // namespace Tessaro::Rating

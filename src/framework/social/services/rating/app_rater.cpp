#include "framework/social/services/rating/app_rater.h"

#include "engine/core/text/format.h"
#include "framework/core/time/time_utils.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::Rating {
namespace {

constexpr const char* CurrentVersionKey = "CurrentVersion";
constexpr const char* FirstUseDateKey = "firstUseDate";
constexpr const char* UsesKey = "usesUntilPrompt";
constexpr const char* EventsKey = "eventsUntilPrompt";
constexpr const char* RatedCurrentVersionKey = "ratedCurrentVersion";
constexpr const char* RatedAnyVersionKey = "ratedAnyVersion";
constexpr const char* DeclineToRateKey = "declineToRate";
constexpr const char* ReminderRequestDateKey = "reminderRequestDate";
constexpr const char* PromptsLastDayKey = "promptsLastDay";
constexpr const char* DateStartLastDayKey = "dateStartLastDay";

std::int64_t Now() {
    return Utils::TimeUtils::Timestamp();
}

} // namespace

AppRater::AppRater(Ref<Hardware::IDeviceInfo> deviceInfo, Ref<IAttrStorage> storage,
                   Ref<AppEvents::IAppEvents> appEvents)
    : _deviceInfo(std::move(deviceInfo)),
      _storage(std::move(storage)),
      _appEvents(std::move(appEvents)),
      _appRaterInfo(Make<AttrDic>()) {
    if (_appEvents) {
        _appEvents->WasOnBackground().Add(0, Callback<>(this, &AppRater::OnWasOnBackground));
    }
}

void AppRater::Dispose() {
    if (_appEvents) {
        _appEvents->WasOnBackground().Remove(Callback<>(this, &AppRater::OnWasOnBackground));
    }
}

void AppRater::SetGUI(Ref<IAppRaterGUI> gui) {
    if (gui == _gui) {
        return;
    }
    _gui = std::move(gui);
    if (_gui) {
        _gui->SetAppRater(Weak<IAppRater>(this));
    }
}

void AppRater::OnWasOnBackground() {
    IncrementUsesCounts(true);
}

std::string AppRater::CurrentVersion() const {
    const auto appInfo = _deviceInfo ? _deviceInfo->AppInfo() : nullptr;
    return appInfo ? appInfo->Version() : std::string();
}

bool AppRater::HasInfo() {
    return !Attr::IsNullOrEmpty(_storage->Load(AppRaterInfoKey));
}

void AppRater::LoadInfo() {
    const Ref<Attr> stored = _storage->Load(AppRaterInfoKey);
    _appRaterInfo = stored ? stored->AsDic() : Make<AttrDic>();
}

void AppRater::SaveInfo() {
    _storage->Save(AppRaterInfoKey, _appRaterInfo);
}

void AppRater::SaveFirstDefaults(std::int64_t firstUseDate, int uses, int events, bool ratedCurrentVersion,
                                 bool ratedAnyVersion, bool declineToRate, std::int64_t reminderRequestDate,
                                 int promptsPerDay, std::int64_t lastDayDate) {
    _appRaterInfo->SetValue(CurrentVersionKey, CurrentVersion());
    _appRaterInfo->SetValue(FirstUseDateKey, firstUseDate);
    _appRaterInfo->SetValue(UsesKey, uses);
    _appRaterInfo->SetValue(EventsKey, events);
    _appRaterInfo->SetValue(RatedCurrentVersionKey, ratedCurrentVersion);
    _appRaterInfo->SetValue(RatedAnyVersionKey, ratedAnyVersion);
    _appRaterInfo->SetValue(DeclineToRateKey, declineToRate);
    _appRaterInfo->SetValue(ReminderRequestDateKey, reminderRequestDate);
    _appRaterInfo->SetValue(PromptsLastDayKey, promptsPerDay);
    _appRaterInfo->SetValue(DateStartLastDayKey, lastDayDate);
    SaveInfo();
}

void AppRater::CheckDayReset() {
    const std::int64_t now = Now();
    if (!HasInfo()) {
        SaveFirstDefaults(now, 0, 0, false, false, false, 0, 0, now);
        return;
    }
    LoadInfo();
    if (now - _appRaterInfo->GetValue(DateStartLastDayKey)->ToLong() > DayInSeconds) {
        _appRaterInfo->SetValue(PromptsLastDayKey, 0);
        _appRaterInfo->SetValue(DateStartLastDayKey, now);
        SaveInfo();
    }
}

void AppRater::IncrementCount(bool uses, bool events) {
    const std::int64_t now = Now();
    if (HasInfo()) {
        LoadInfo();
    } else {
        SaveFirstDefaults(now, 0, 0, false, false, false, 0, 0, now);
    }
    if (_appRaterInfo->GetValue(CurrentVersionKey)->ToString() != CurrentVersion()) {
        // A new version asks afresh, whatever the player answered before.
        SaveFirstDefaults(now, 1, 0, false, false, false, 0, 0, now);
        return;
    }
    if (_appRaterInfo->GetValue(FirstUseDateKey)->ToLong() == 0) {
        _appRaterInfo->SetValue(FirstUseDateKey, now);
    }
    if (uses) {
        _appRaterInfo->SetValue(UsesKey, _appRaterInfo->GetValue(UsesKey)->ToInt() + 1);
    }
    if (events) {
        _appRaterInfo->SetValue(EventsKey, _appRaterInfo->GetValue(EventsKey)->ToInt() + 1);
    }
    SaveInfo();
}

void AppRater::IncrementUsesCounts(bool canPromptForRating) {
    IncrementCount(true, false);
    PromptIfAllowed(canPromptForRating);
}

void AppRater::IncrementEventCounts(bool canPromptForRating) {
    IncrementCount(false, true);
    PromptIfAllowed(canPromptForRating);
}

void AppRater::PromptIfAllowed(bool canPromptForRating) {
    if (canPromptForRating && RatingConditionsHaveBeenMet() && IsConnectedToNetwork()) {
        ShowRateView();
    }
}

bool AppRater::RatingConditionsHaveBeenMet() {
    CheckDayReset();
    if (_appRaterInfo->GetValue(DeclineToRateKey)->ToBool()) {
        return false;
    }
    if (AnyVersionRateIsValid && _appRaterInfo->GetValue(RatedAnyVersionKey)->ToBool()) {
        return false;
    }
    if (!PreRatingCustomConditionsHaveBeenMet()) {
        return false;
    }
    return MaxPromptsPerDay < 0 || _appRaterInfo->GetValue(PromptsLastDayKey)->ToInt() < MaxPromptsPerDay;
}

bool AppRater::PreRatingCustomConditionsHaveBeenMet() {
    const std::int64_t now = Now();
    if (now - _appRaterInfo->GetValue(FirstUseDateKey)->ToLong() < DaysUntilPrompt * DayInSeconds) {
        return false;
    }
    if (_appRaterInfo->GetValue(UsesKey)->ToInt() < UsesUntilPrompt) {
        return false;
    }
    if (_appRaterInfo->GetValue(EventsKey)->ToInt() < EventsUntilPrompt) {
        return false;
    }
    if (now - _appRaterInfo->GetValue(ReminderRequestDateKey)->ToLong() < DaysBeforeReminding * DayInSeconds) {
        return false;
    }
    if (GetUserLevel && GetUserLevel() < UserLevelUntilPrompt) {
        return false;
    }
    return !_appRaterInfo->GetValue(RatedCurrentVersionKey)->ToBool();
}

bool AppRater::IsConnectedToNetwork() const {
    const auto network = _deviceInfo ? _deviceInfo->NetworkInfo() : nullptr;
    if (!network) {
        return false;
    }
    const Hardware::INetworkInfoStatus status = network->Connectivity();
    return status == Hardware::INetworkInfoStatus::ReachableViaWiFi ||
           status == Hardware::INetworkInfoStatus::ReachableViaWWAN;
}

void AppRater::ShowRateView() {
    if (_gui && _gui->Show(true)) {
        _appRaterInfo->SetValue(PromptsLastDayKey, _appRaterInfo->GetValue(PromptsLastDayKey)->ToInt() + 1);
        SaveInfo();
    }
}

void AppRater::OnRequestResult(RateRequestResult result) {
    switch (result) {
    case RateRequestResult::Decline:
        _appRaterInfo->SetValue(DeclineToRateKey, true);
        break;
    case RateRequestResult::Delay:
        _appRaterInfo->SetValue(ReminderRequestDateKey, Now());
        break;
    case RateRequestResult::Accept:
        if (_gui) {
            _gui->Rate();
        }
        _appRaterInfo->SetValue(RatedCurrentVersionKey, true);
        _appRaterInfo->SetValue(RatedAnyVersionKey, true);
        break;
    }
    SaveInfo();
    OnRequestResultAction.Raise();
}

void AppRater::ResetStatistics() {
    SaveFirstDefaults(0, 0, 0, false, false, false, 0, 0, 0);
    LoadInfo();
}

bool AppRater::HasRatedAnyVersion() {
    if (HasInfo()) {
        LoadInfo();
    }
    return _appRaterInfo->GetValue(RatedAnyVersionKey)->ToBool();
}

void AppRater::RemoveKeys() {
    for (const char* key :
         {AppRaterInfoKey, CurrentVersionKey, UsesKey, EventsKey, RatedCurrentVersionKey, RatedAnyVersionKey,
          DeclineToRateKey, ReminderRequestDateKey, PromptsLastDayKey, DateStartLastDayKey}) {
        _storage->Remove(key);
    }
}

std::string AppRater::ToString() const {
    const int level = GetUserLevel ? GetUserLevel() : 0;
    return Format("Config:\n[UsesUntilPrompt={0}, EventsUntilPrompt={1}, DaysUntilPrompt={2}, DaysBeforeReminding={3}, "
                  "UserLevelUntilPrompt={4}, CurrentUserLevel={5}, MaxPromptsPerDay={6}, "
                  "AnyVersionRateIsValid={7}]\nStatistics:\n[{8}]",
                  UsesUntilPrompt, EventsUntilPrompt, DaysUntilPrompt, DaysBeforeReminding, UserLevelUntilPrompt, level,
                  MaxPromptsPerDay, AnyVersionRateIsValid, _appRaterInfo->ToString());
}

} // namespace Tessaro::Rating

#include "framework/social/services/rating/rating_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/collections/native/native_utils.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/data/storage/storage_installer.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/localization.h"
#include "framework/social/services/rating/app_rater.h"
#include "framework/social/services/rating/default_app_rater_gui.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Rating {

void RatingInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UsesUntilPrompt", &SettingsData::UsesUntilPrompt);
    type.Field("EventsUntilPrompt", &SettingsData::EventsUntilPrompt);
    type.Field("DaysUntilPrompt", &SettingsData::DaysUntilPrompt);
    type.Field("DaysBeforeReminding", &SettingsData::DaysBeforeReminding);
    type.Field("UserLevelUntilPrompt", &SettingsData::UserLevelUntilPrompt);
    type.Field("MaxPromptsPerDay", &SettingsData::MaxPromptsPerDay);
    type.Field("PromptAfterBackground", &SettingsData::PromptAfterBackground);
    type.Field("NativeRateDialog", &SettingsData::NativeRateDialog);
}

void RatingInstaller::Describe(TypeBuilder<RatingInstaller>& type) {
    type.Field("Settings", &RatingInstaller::Settings);
}
VELDER_REGISTER(RatingInstaller);

void RatingInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<AppRater>().ToMethod(this, &RatingInstaller::CreateAppRater, &RatingInstaller::SetupAppRater);
    container.Bind<IAppRater>().ToLookup<AppRater>();
    container.Bind<IDisposable>().ToLookup<AppRater>();
    container.BindDefault<IAppRaterGUI>().ToMethod(this, &RatingInstaller::CreateAppRaterGUI);
}

void RatingInstaller::Initialize(IResolutionContainer& container) {
    container.Resolve<IAppRater>();
}

Ref<AppRater> RatingInstaller::CreateAppRater(IResolutionContainer& container) {
    const Ref<AppEvents::IAppEvents> appEvents =
        Settings.PromptAfterBackground ? container.Resolve<AppEvents::IAppEvents>() : nullptr;
    return Make<AppRater>(container.Resolve<Hardware::IDeviceInfo>(),
                          container.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::VolatileTag), appEvents);
}

void RatingInstaller::SetupAppRater(IResolutionContainer& container, const Ref<AppRater>& rater) {
    rater->SetGUI(container.Resolve<IAppRaterGUI>());
    rater->UsesUntilPrompt = Settings.UsesUntilPrompt;
    rater->EventsUntilPrompt = Settings.EventsUntilPrompt;
    rater->DaysUntilPrompt = Settings.DaysUntilPrompt;
    rater->DaysBeforeReminding = Settings.DaysBeforeReminding;
    rater->UserLevelUntilPrompt = Settings.UserLevelUntilPrompt;
    rater->MaxPromptsPerDay = Settings.MaxPromptsPerDay;
    rater->Init();
}

Ref<IAppRaterGUI> RatingInstaller::CreateAppRaterGUI(IResolutionContainer& container) {
    return Make<DefaultAppRaterGUI>(container.Resolve<Alert::IAlertView>(), container.Resolve<Utils::INativeUtils>(),
                                    Settings.NativeRateDialog, container.Resolve<Locale::Localization>({}, nullptr));
}

} // namespace Tessaro::Rating

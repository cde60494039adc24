#include "framework/backend/login/login_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/alternatives/config_login.h"
#include "framework/backend/login/alternatives/config_login_environment.h"
#include "framework/backend/login/alternatives/empty_login.h"
#include "framework/backend/login/tessaro_login.h"
#include "framework/backend/sync/i_command_queue.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/environment/backend_environment.h"
#include "framework/core/restart/restarter.h"
#include "framework/data/storage/attr_storage.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/device/hardware/i_device_info.h"
#include "framework/device/locale/i_localization_manager.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Login {
namespace {

Ref<ConfigLogin> CreateConfigLogin(IResolutionContainer& container) {
    const auto environment = container.Resolve<ConfigLoginEnvironment>();
    if (!environment) {
        throw InvalidOperationException("ConfigLogin configuration is required for ConfigLogin");
    }
    return Make<ConfigLogin>(container.Resolve<Network::IHttpClient>(), environment->Endpoint());
}

} // namespace

VELDER_REGISTER(LoginInstaller);

void LoginInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("TypeLogin", &SettingsData::TypeLogin);
    type.Field("Timeout", &SettingsData::Timeout);
    type.Field("ActivityTimeout", &SettingsData::ActivityTimeout);
    type.Field("AutoupdateFriends", &SettingsData::AutoupdateFriends);
    type.Field("AutoupdateFriendsPhotoSize", &SettingsData::AutoupdateFriendsPhotoSize);
    type.Field("MaxSecurityTokenErrorRetries", &SettingsData::MaxSecurityTokenErrorRetries);
    type.Field("MaxConnectivityErrorRetries", &SettingsData::MaxConnectivityErrorRetries);
    type.Field("EnableLinkConfirmRetries", &SettingsData::EnableLinkConfirmRetries);
    type.Field("UserMappingsBlock", &SettingsData::UserMappingsBlock);
}

void LoginInstaller::Describe(TypeBuilder<LoginInstaller>& type) {
    type.Field("Settings", &LoginInstaller::Settings);
}

void LoginInstaller::InstallBindings(IBindingContainer& container) {
    switch (Settings.TypeLogin) {
    case TypeLogin::Backend:
        BindBackendLogin(container);
        break;
    case TypeLogin::Config:
        container.Bind<ILogin>().ToMethod(&CreateConfigLogin);
        break;
    case TypeLogin::Empty:
        container.Bind<ILogin>().ToSingle<EmptyLogin>();
        break;
    default:
        throw OutOfRangeException("TypeLogin names no kind of login.");
    }
    container.Bind<ILoginData>().ToLookup<ILogin>();
    container.Bind<IDisposable>().ToLookup<ILogin>();
}

void LoginInstaller::BindBackendLogin(IBindingContainer& container) {
    container.Bind<TessaroLogin::LoginConfig>().ToMethod([this](IResolutionContainer& services) {
        const auto environment = services.Resolve<Base::IBackendEnvironment>();
        return TessaroLogin::LoginConfig{.BaseUrl = environment ? environment->GetUrl() : "",
                                         .SecurityTokenErrors = static_cast<int>(Settings.MaxSecurityTokenErrorRetries),
                                         .ConnectivityErrors = static_cast<int>(Settings.MaxConnectivityErrorRetries),
                                         .EnableOnLinkConfirm = Settings.EnableLinkConfirmRetries};
    });
    container.Bind<ILogin>().ToMethod(this, &LoginInstaller::CreateLogin, &LoginInstaller::SetupLogin);
}

Ref<TessaroLogin> LoginInstaller::CreateLogin(IResolutionContainer& container) const {
    const auto login =
        Make<TessaroLogin>(container.Resolve<Network::IHttpClient>(), container.Resolve<TessaroLogin::LoginConfig>());
    // Not left to the set-up: a service that is set up earlier and reads the user id would make a second identity.
    login->SetStorage(container.Resolve<Attributes::IAttrStorage>("persistent"));
    return login;
}

void LoginInstaller::SetupLogin(IResolutionContainer& container, const Ref<TessaroLogin>& login) const {
    login->DeviceInfo = container.Resolve<Hardware::IDeviceInfo>();
    login->AppEvents = container.Resolve<AppEvents::IAppEvents>();
    login->Restarter = container.Resolve<Restart::IRestarter>();
    if (const auto tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        login->TrackEvent = {tracker, &ServerEvents::IEventTracker::TrackSystemEvent};
    }
    login->Localization = container.Resolve<Locale::ILocalizationManager>();
    if (const auto backends = container.Resolve<Base::IBackendEnvironment>()) {
        for (const Base::Environment& environment : backends->Environments()) {
            login->EnvironmentUrls.push_back(environment.Url);
        }
    }

    login->Timeout = Settings.Timeout;
    login->ActivityTimeout = Settings.ActivityTimeout;
    login->AutoUpdateFriends = Settings.AutoupdateFriends;
    login->AutoUpdateFriendsPhotosSize = Settings.AutoupdateFriendsPhotoSize;
    login->UserMappingsBlock = Settings.UserMappingsBlock;

    login->CommandQueue = container.Resolve<ServerSync::ICommandQueue>();
    for (const Ref<ILink>& link : container.ResolveList<ILink>()) {
        login->AddLink(link);
    }
}

} // namespace Tessaro::Login

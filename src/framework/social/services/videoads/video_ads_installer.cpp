#include "framework/social/services/videoads/video_ads_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/i_login_data.h"
#include "framework/social/services/videoads/tessaro_video_ads_manager.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::VideoAds {

void VideoAdsInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("AppID", &SettingsData::AppID);
    type.Field("SecurityToken", &SettingsData::SecurityToken);
}

void VideoAdsInstaller::Describe(TypeBuilder<VideoAdsInstaller>& type) {
    type.Field("iOSSettings", &VideoAdsInstaller::iOSSettings);
    type.Field("AndroidSettings", &VideoAdsInstaller::AndroidSettings);
}
VELDER_REGISTER(VideoAdsInstaller);

void VideoAdsInstaller::InstallBindings(IBindingContainer& container) {
    container.BindVelderComponent<TessaroVideoAdsManager>();
    container.Bind<IVideoAdsManager>().ToMethod(this, &VideoAdsInstaller::CreateManager);
    container.Bind<IDisposable>().ToLookup<IVideoAdsManager>();
}

Ref<IVideoAdsManager> VideoAdsInstaller::CreateManager(IResolutionContainer& container) {
    const Ref<TessaroVideoAdsManager> manager = container.Resolve<TessaroVideoAdsManager>();
    manager->LoginData = container.Resolve<Login::ILoginData>({}, nullptr);
    if (AndroidSettings) {
        manager->SetAppId(AndroidSettings->AppID);
        manager->SetSecurityToken(AndroidSettings->SecurityToken);
    }
    return manager;
}

} // namespace Tessaro::VideoAds

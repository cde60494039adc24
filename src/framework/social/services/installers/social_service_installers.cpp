/*
 * Registers the Facebook, Google and Game Center services with the dependency container, along
 * with the account links for the first two. Each installer is described to reflection, and its
 * settings choose between bindings when InstallBindings runs. The objects themselves are made
 * later, by factories that resolve what they need at that point. Google has a second phase:
 * Initialize connects the finished service to the event tracker, if both exist.
 */
#include "framework/social/services/installers/social_service_installers.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/links/kinds/facebook_link.h"
#include "framework/backend/login/links/kinds/google_play_link.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/core/scheduling/coroutine_runner.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/social/facebook/velder_facebook.h"
#include "framework/social/gamecenter/empty_game_center.h"
#include "framework/social/google/velder_google.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Social {

// Pairs each setting with the name reflection knows it by. The string is independent of the
// member, so renaming only the member leaves the described name as it was.
void FacebookInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("LoginLink", &SettingsData::LoginLink);
    type.Field("LoginLinkMode", &SettingsData::LoginLinkMode);
    type.Field("LoginWithUi", &SettingsData::LoginWithUi);
}

void FacebookInstaller::Describe(TypeBuilder<FacebookInstaller>& type) {
    type.Field("Settings", &FacebookInstaller::Settings);
}
VELDER_REGISTER(FacebookInstaller);

void FacebookInstaller::InstallBindings(IBindingContainer& container) {
    // Read while bindings are installed, so a later change to UseEmpty has no effect on which
    // implementation is bound.
    if (Settings.UseEmpty) {
        container.Bind<IFacebook>().ToSingle<EmptyFacebook>();
    } else {
        // The runner is resolved inside the factory, so it may be bound after this installer has
        // run, as long as it is there when the service is made.
        container.Bind<IFacebook>().ToMethod([](IResolutionContainer& resolver) {
            return Make<VelderFacebook>(resolver.Resolve<Utils::ICoroutineRunner>());
        });
    }
    // Independent of UseEmpty: with both set, the link is still offered and works on the
    // EmptyFacebook instance.
    if (Settings.LoginLink) {
        // Captures the installer itself, which must therefore outlive the factory. The link mode
        // and the UI flag are read when the link is made, not here.
        container.Bind<Login::FacebookLink>().ToMethod([this](IResolutionContainer& resolver) {
            return Make<Login::FacebookLink>(resolver.Resolve<IFacebook>(), Settings.LoginLinkMode,
                                             Settings.LoginWithUi);
        });
        container.Bind<Login::ILink>().ToLookup<Login::FacebookLink>();
    }
}

void GoogleInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("LoginLink", &SettingsData::LoginLink);
    type.Field("LoginLinkMode", &SettingsData::LoginLinkMode);
    type.Field("LoginWithUi", &SettingsData::LoginWithUi);
}

void GoogleInstaller::Describe(TypeBuilder<GoogleInstaller>& type) {
    type.Field("Settings", &GoogleInstaller::Settings);
}
VELDER_REGISTER(GoogleInstaller);

void GoogleInstaller::InstallBindings(IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<IGoogle>().ToSingle<EmptyGoogle>();
    } else {
        // Has the container call Initialize on this installer. The empty service sends no
        // statistics through it, so the binding is made for the real one only.
        container.Bind<IInitializable>().ToInstance(this);
        // Bound under its concrete type so that the IGoogle and IDisposable lookups below both
        // lead to this one binding. The second function receives the new object and gives it the
        // scheduler.
        container.Bind<VelderGoogle>().ToMethod([](IResolutionContainer&) { return Make<VelderGoogle>(); },
                                                [](IResolutionContainer& resolver, const Ref<VelderGoogle>& google) {
                                                    google->SetScheduler(resolver.Resolve<Utils::IUpdateScheduler>());
                                                });
        container.Bind<IGoogle>().ToLookup<VelderGoogle>();
        container.Bind<IDisposable>().ToLookup<VelderGoogle>();
    }
    if (Settings.LoginLink) {
        container.Bind<Login::GooglePlayLink>().ToMethod([this](IResolutionContainer& resolver) {
            // The last argument is the negated setting, unlike in the Facebook link, which gets it
            // unchanged. With the default LoginWithUi of true, the link receives false.
            return Make<Login::GooglePlayLink>(resolver.Resolve<IGoogle>(), Settings.LoginLinkMode,
                                               !Settings.LoginWithUi);
        });
        container.Bind<Login::ILink>().ToLookup<Login::GooglePlayLink>();
        container.Bind<IDisposable>().ToLookup<Login::GooglePlayLink>();
    }
}

void GoogleInstaller::Initialize(IResolutionContainer& container) {
    if (Settings.UseEmpty) {
        return;
    }
    // Null is given as the fallback, so a missing service ends the setup quietly; the tracker
    // below is optional in the same way.
    const Ref<IGoogle> google = container.Resolve<IGoogle>({}, nullptr);
    if (!google) {
        return;
    }
    const Ref<ServerEvents::IEventTracker> tracker = container.Resolve<ServerEvents::IEventTracker>({}, nullptr);
    if (tracker) {
        // The lambda holds the tracker by Ref, which keeps it alive for as long as the service
        // keeps this callback. The error callback is moved on, so the tracker takes over reporting
        // the outcome.
        google->TrackEvent = {tracker, [tracker](const std::string& name, const Ref<Attributes::AttrDic>& data,
                                                 Base::ErrorDelegate callback) {
                                  tracker->TrackSystemEvent(name, data, std::move(callback));
                              }};
    }
}

void GameCenterInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("UseEmpty", &SettingsData::UseEmpty);
    type.Field("LoginLink", &SettingsData::LoginLink);
    type.Field("LoginLinkMode", &SettingsData::LoginLinkMode);
    type.Field("LoadAchievements", &SettingsData::LoadAchievements);
}

void GameCenterInstaller::Describe(TypeBuilder<GameCenterInstaller>& type) {
    type.Field("Settings", &GameCenterInstaller::Settings);
}
VELDER_REGISTER(GameCenterInstaller);

void GameCenterInstaller::InstallBindings(IBindingContainer& container) {
    // Takes nothing from the resolver, so this binding works whatever else is installed.
    container.Bind<IGameCenter>().ToMethod([](IResolutionContainer&) { return Make<EmptyGameCenter>("test"); });
}

} // namespace Tessaro::Social

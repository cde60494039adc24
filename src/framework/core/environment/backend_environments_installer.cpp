/*
 * Binds the backend environment and its storage according to the settings in this asset.
 * Installing only registers the factory methods; the container runs them when a service is first
 * asked for. Creating the environment resolves the storage in turn, so the order of the bindings
 * does not matter to it.
 */
#include "framework/core/environment/backend_environments_installer.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type_builder.h"
#include "framework/core/environment/backend_environment_storage.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::Base {

VELDER_REGISTER(BackendEnvironmentsInstaller);

void BackendEnvironmentsInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("PersistsSelection", &SettingsData::PersistsSelection);
    type.Field("Environments", &SettingsData::Environments);
}

void BackendEnvironmentsInstaller::DefaultEnvironmentsData::Describe(TypeBuilder<DefaultEnvironmentsData>& type) {
    type.Field("IosProductionEnvironment", &DefaultEnvironmentsData::IosProductionEnvironment);
    type.Field("AndroidProductionEnvironment", &DefaultEnvironmentsData::AndroidProductionEnvironment);
    type.Field("CommonProductionEnvironment", &DefaultEnvironmentsData::CommonProductionEnvironment);
    type.Field("DefaultEnvironment", &DefaultEnvironmentsData::DefaultEnvironment);
}

const std::string& BackendEnvironmentsInstaller::DefaultEnvironmentsData::CurrentProductionEnvironment() const {
    // Decided by the platform that the application reports at run time. The result refers to a
    // field of this object, so it is valid only as long as the object is.
    switch (Application::Settings().platform) {
    case RuntimePlatform::IPhonePlayer:
        return IosProductionEnvironment;
    case RuntimePlatform::Android:
        return AndroidProductionEnvironment;
    default:
        return CommonProductionEnvironment;
    }
}

void BackendEnvironmentsInstaller::Describe(TypeBuilder<BackendEnvironmentsInstaller>& type) {
    type.Field("Settings", &BackendEnvironmentsInstaller::Settings);
    type.Field("Defaults", &BackendEnvironmentsInstaller::Defaults);
}

void BackendEnvironmentsInstaller::InstallBindings(IBindingContainer& container) {
    // The factories are bound to this installer and read its fields when they run, so changes made
    // after the service has been created do not reach it.
    container.Bind<IBackendEnvironmentStorage>().ToMethod(this, &BackendEnvironmentsInstaller::CreateStorage);
    container.Bind<BackendEnvironment>().ToMethod(this, &BackendEnvironmentsInstaller::CreateEnvironment);
    // The interface forwards to the concrete key, so both give the same instance instead of
    // creating one each.
    container.Bind<IBackendEnvironment>().ToLookup<BackendEnvironment>();
}

Ref<IBackendEnvironmentStorage> BackendEnvironmentsInstaller::CreateStorage(IResolutionContainer& /*container*/) const {
    const std::string& production = Defaults.CurrentProductionEnvironment();
    // Both storages get the same two names, so this setting affects only whether a selection can
    // be kept, not which default applies.
    if (Settings.PersistsSelection) {
        return Make<PersistentBackendEnvironmentStorage>(production, Defaults.DefaultEnvironment);
    }
    return Make<DefaultBackendEnvironmentStorage>(production, Defaults.DefaultEnvironment);
}

Ref<BackendEnvironment> BackendEnvironmentsInstaller::CreateEnvironment(IResolutionContainer& container) const {
    // The constructor throws on empty or repeated names, so a mistake in the settings shows up
    // when the environment is first resolved and not while the bindings are installed.
    return Make<BackendEnvironment>(Settings.Environments, container.Resolve<IBackendEnvironmentStorage>());
}

} // namespace Tessaro::Base

/*
 * Turns the settings entered for a prototype into the environment object that the login reads its
 * address from.
 */
#include "framework/backend/login/alternatives/prototype_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/alternatives/config_login_environment.h"
#include "framework/core/dependency/binding_container.h"

using namespace Velder;

namespace Tessaro::Login {

VELDER_REGISTER(PrototypeInstaller);

void PrototypeInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("EntryScene", &SettingsData::EntryScene);
    type.Field("GameId", &SettingsData::GameId);
    type.Field("Environment", &SettingsData::Environment);
}

void PrototypeInstaller::Describe(TypeBuilder<PrototypeInstaller>& type) {
    type.Field("Settings", &PrototypeInstaller::Settings);
}

void PrototypeInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // The values are copied once into a single bound instance, so later changes to Settings do not
    // reach it. The endpoint pattern is not among the settings and keeps its default, in which
    // GameId and Environment fill the two gaps.
    const auto environment = Make<ConfigLoginEnvironment>();
    environment->EntryScene = Settings.EntryScene;
    environment->GameId = Settings.GameId;
    environment->Environment = Settings.Environment;
    container.Bind<ConfigLoginEnvironment>().ToInstance(environment);
}

} // namespace Tessaro::Login

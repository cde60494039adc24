/*
 * Lets an installer asset set the in-process transport's network settings through a described
 * field, and leaves the bindings to the transport's own installer.
 */
#include "framework/multiplayer/match/scene_network_installer.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Testing {

void SceneNetworkInstaller::Describe(TypeBuilder<SceneNetworkInstaller>& type) {
    type.Field("Network", &SceneNetworkInstaller::Network);
}
VELDER_REGISTER(SceneNetworkInstaller);

void SceneNetworkInstaller::InstallBindings(Tessaro::Dependency::IBindingContainer& container) {
    const auto transport = Make<Tessaro::Network::LocalNetworkInstaller>();
    // Set before Install, so the bindings are made with these settings.
    transport->Settings = Network;
    container.Install(transport);
}

} // namespace Testing

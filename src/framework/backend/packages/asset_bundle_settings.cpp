/*
 * Registers the settings fields with the reflection type builder, each under its member's own name
 * and bound to it by a member pointer.
 */
#include "framework/backend/packages/asset_bundle_settings.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::AssetBundlesClient {

void AssetBundleSettings::Describe(Velder::TypeBuilder<AssetBundleSettings>& type) {
    type.Field("Server", &AssetBundleSettings::Server);
    type.Field("Game", &AssetBundleSettings::Game);
    type.Field("TransformNamesToLowercase", &AssetBundleSettings::TransformNamesToLowercase);
}

} // namespace Tessaro::AssetBundlesClient

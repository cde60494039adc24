/*
 * Supplies the environment names according to the kind of build; the persistent variant inherits
 * the defaults and adds a stored selection.
 */
#include "framework/core/environment/backend_environment_storage.h"

#include "engine/core/preferences.h"
#include "framework/core/base/debug_utils.h"

using namespace Velder;

namespace Tessaro::Base {

DefaultBackendEnvironmentStorage::DefaultBackendEnvironmentStorage(std::string productionEnvironment,
                                                                   std::string defaultEnvironment)
    : _productionEnvironment(std::move(productionEnvironment)), _defaultEnvironment(std::move(defaultEnvironment)) {}

std::string DefaultBackendEnvironmentStorage::Default() const {
    return DebugUtils::IsDebugBuild() ? _defaultEnvironment : _productionEnvironment;
}

std::string PersistentBackendEnvironmentStorage::Selected() const {
    // The build is checked on reading too, so a selection that a debug build left in the
    // preferences has no effect in a release build.
    return DebugUtils::IsDebugBuild() ? Preferences::GetString(SelectedBackendEnvPrefsKey) : "";
}

void PersistentBackendEnvironmentStorage::SetSelected(const std::string& name) {
    if (!DebugUtils::IsDebugBuild()) {
        return;
    }
    // An empty name clears the selection, and the key is removed instead of being kept with an
    // empty value.
    if (name.empty()) {
        Preferences::DeleteKey(SelectedBackendEnvPrefsKey);
    } else {
        Preferences::SetString(SelectedBackendEnvPrefsKey, name);
    }
}

} // namespace Tessaro::Base

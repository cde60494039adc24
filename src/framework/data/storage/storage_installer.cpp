/*
 * Registers factories for the file manager and for two attribute storages, which share one
 * interface and are told apart by tag. The persistent storage is a composite: it takes the
 * volatile storage from the container and joins it to a key store, so the two tags end up sharing
 * the preferences side.
 */
#include "framework/data/storage/storage_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/data/files/file_manager.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/storage/persistent_attr_storage.h"
#include "framework/data/storage/player_prefs_attr_storage.h"
#include "framework/data/storage/transition_attr_storage.h"
#include "framework/device/hardware/i_device_info.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Dependency;

namespace Tessaro::Base {

// The described names are plain strings, so renaming a member in C++ does not rename its field.
void StorageInstaller::SettingsData::Describe(TypeBuilder<SettingsData>& type) {
    type.Field("VolatilePrefix", &SettingsData::VolatilePrefix);
    type.Field("PersistentPrefix", &SettingsData::PersistentPrefix);
}

void StorageInstaller::Describe(TypeBuilder<StorageInstaller>& type) {
    type.Field("Settings", &StorageInstaller::Settings);
}
VELDER_REGISTER(StorageInstaller);

// The factories are methods of this installer and read Settings when they run, so the installer
// has to be alive whenever the container calls them.
void StorageInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IO::IFileManager>().ToMethod(this, &StorageInstaller::CreateFileManager);
    container.Bind<IAttrStorage>(VolatileTag).ToMethod(this, &StorageInstaller::CreateVolatileStorage);
    container.Bind<IAttrStorage>(PersistentTag).ToMethod(this, &StorageInstaller::CreatePersistentStorage);
    IO::PathsManager::Init();
}

Ref<IO::IFileManager> StorageInstaller::CreateFileManager(IResolutionContainer&) const {
    return Make<IO::VelderFileManager>();
}

Ref<IAttrStorage> StorageInstaller::CreateVolatileStorage(IResolutionContainer&) const {
    return Make<PlayerPrefsAttrStorage>(Settings.VolatilePrefix);
}

Ref<IAttrStorage> StorageInstaller::CreatePersistentStorage(IResolutionContainer& container) const {
    // IDeviceInfo has to be bound by the time the persistent storage is resolved, because the key
    // store takes the uid in its constructor.
    const std::string uid = container.Resolve<Hardware::IDeviceInfo>()->Uid();
    const auto keyStore = Make<PersistentAttrStorage>(uid, Settings.PersistentPrefix);
    // The order of the arguments matters: the first becomes From and the second To. Swapped,
    // secrets would be kept in the preferences instead of the key store.
    return Make<TransitionAttrStorage>(container.Resolve<IAttrStorage>(VolatileTag), keyStore);
}

} // namespace Tessaro::Base

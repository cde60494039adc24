#pragma once

#include "framework/core/dependency/installer.h"

namespace Tessaro::Attributes {
class IAttrStorage;
}
namespace Tessaro::IO {
class IFileManager;
}

namespace Tessaro::Base {

/// Binds the file manager and the two attribute storages, and makes the application's paths known.
class StorageInstaller final : public Dependency::ServiceInstaller {
public:
    /// Tags the storage in the player preferences.
    static constexpr const char* VolatileTag = "volatile";
    /// Tags the storage in the system's key store, which is mirrored in the volatile one.
    static constexpr const char* PersistentTag = "persistent";

    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        std::string VolatilePrefix;
        std::string PersistentPrefix;
    };

    static void Describe(Velder::TypeBuilder<StorageInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<IO::IFileManager> CreateFileManager(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Attributes::IAttrStorage> CreateVolatileStorage(Dependency::IResolutionContainer& container) const;
    Velder::Ref<Attributes::IAttrStorage> CreatePersistentStorage(Dependency::IResolutionContainer& container) const;
};

} // namespace Tessaro::Base

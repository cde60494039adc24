#include "framework/collections/performance/performance_settings_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/login/i_login.h"
#include "framework/collections/performance/performance_settings_manager.h"
#include "framework/data/storage/storage_installer.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::PerformanceSettings {

VELDER_REGISTER(PerformanceSettingsInstaller);

void PerformanceSettingsInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<PerformanceSettingsManager>().ToMethod(&CreatePerformanceSettingsManager);
}

void PerformanceSettingsInstaller::Initialize(IResolutionContainer& container) {
    const auto manager = container.Resolve<PerformanceSettingsManager>();
    manager->ExtraApplier = container.Resolve<PerformanceSettingsManager::IExtraPerformanceSettingsApplier>();
}

Ref<PerformanceSettingsManager>
PerformanceSettingsInstaller::CreatePerformanceSettingsManager(IResolutionContainer& container) {
    const auto login = container.Resolve<Login::ILogin>();
    const auto storage = container.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::PersistentTag);
    return Make<PerformanceSettingsManager>(login, storage);
}

} // namespace Tessaro::PerformanceSettings

#include "framework/core/environment/environment_settings.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::Base {

VELDER_REGISTER(EnvironmentSettings);

void EnvironmentSettings::Describe(Velder::TypeBuilder<EnvironmentSettings>& type) {
    type.Field("EnvironmentUrl", &EnvironmentSettings::EnvironmentUrl);
}

} // namespace Tessaro::Base

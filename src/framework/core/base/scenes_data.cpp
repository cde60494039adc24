#include "framework/core/base/scenes_data.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::Base {

VELDER_REGISTER(ScenesData);

void ScenesData::Describe(Velder::TypeBuilder<ScenesData>& type) {
    type.Field("ScenesNames", &ScenesData::ScenesNames);
}

} // namespace Tessaro::Base

/*
 * Registers the installer asset type and describes its global flag; the constructor alone sets the
 * module type.
 */
#include "framework/core/dependency/installer.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::Dependency {

VELDER_REGISTER(Installer);

void Installer::Describe(Velder::TypeBuilder<Installer>& type) {
    type.Field("_isGlobal", &Installer::_isGlobal);
}

} // namespace Tessaro::Dependency

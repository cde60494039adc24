/*
 * Decides on Awake whether an entity stays, by looking up its required symbols in the registry's
 * SDSymbols.
 */
#include "game/match3/kit/content/sds_mask.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/kit/content/content.h"

#include <algorithm>

namespace Ondrel::GameCore {

void SDSMask::Describe(Velder::TypeBuilder<SDSMask>& type) {
    type.Field("requirements", &SDSMask::requirements);
}
VELDER_REGISTER(SDSMask);

void SDSMask::Awake() {
    const Velder::Ref<Content> content = Content::main;
    // Without a registry the entity stays.
    if (!content) {
        Velder::Debug::LogError("Content manager is not found");
        return;
    }
    // An empty requirements list counts as satisfied, while a single unlisted symbol is enough to
    // remove the entity.
    const bool satisfied = std::ranges::all_of(requirements, [&](const std::string& symbol) {
        return std::ranges::find(content->SDSymbols, symbol) != content->SDSymbols.end();
    });
    if (!satisfied) {
        Velder::Destroy(Entity());
    }
}

} // namespace Ondrel::GameCore

/*
 * Loads the table through the resources on each request and describes its two maps as fields.
 */
#include "engine/audio/manager/sound_table.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"

namespace Velder {

void SoundTable::Describe(TypeBuilder<SoundTable>& type) {
    type.Field("sounds", &SoundTable::sounds);
    type.Field("playlists", &SoundTable::playlists);
}
VELDER_REGISTER(SoundTable);

Ref<SoundTable> SoundTable::Main() {
    const Ref<SoundTable> table = Resources::Load<SoundTable>("Audio/SoundTable");
    return table ? table : Make<SoundTable>();
}

} // namespace Velder

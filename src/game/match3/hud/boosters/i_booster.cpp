/*
 * Holds what boosters share: finding their animator and sound, building the text key of their
 * first message, and refusing cancellation after Commit.
 */
#include "game/match3/hud/boosters/i_booster.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"

#include <fmt/core.h>

using namespace Velder;

VELDER_REGISTER(IBooster);
VELDER_REGISTER(ISingleUseBooster);
VELDER_REGISTER(IMultipleUseBooster);

void IBooster::Describe(TypeBuilder<IBooster>& type) {
    type.Field("itemID", &IBooster::itemID);
    type.Field("icon", &IBooster::icon);
    type.Field("title", &IBooster::title);
    type.Field("description", &IBooster::description);
}

void IBooster::Initialize() {
    ILiveContent::Initialize();
    animator = GetComponent<ContentAnimator>();
    sound = GetComponent<ContentSound>();
}

// The hammer gives "booster/item/hammer/1message". Renaming an enumerator of ItemID therefore
// changes the key that the localisation tables must hold.
std::string IBooster::FirstMessageLocalizedKey() const {
    return fmt::format("booster/item/{}/1message", EnumName(itemID));
}

void IMultipleUseBooster::Cancel() {
    if (!_committed) {
        canceled = true;
    }
}

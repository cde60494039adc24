/*
 * Names the fields of a mix entry for the data and builds the pair of names by which entries are
 * compared; an unset template counts as an empty name.
 */
#include "game/match3/levels/bomb_mix.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"

using namespace Velder;

void BombMix::Describe(TypeBuilder<BombMix>& type) {
    type.Field("firstBomb", &BombMix::firstBomb);
    type.Field("secondBomb", &BombMix::secondBomb);
    type.Field("mix", &BombMix::mix);
}

Ondrel::GameCore::Pair<> BombMix::pair() const {
    return {firstBomb ? firstBomb->Name() : std::string(), secondBomb ? secondBomb->Name() : std::string()};
}

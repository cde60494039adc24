/*
 * Joins `IngredientChip` to `BigContent`, whose `BigSetup` claims the cells given by `Shape`.
 */
#pragma once

#include "game/match3/board/contents/big_object.h"
#include "game/match3/pieces/ingredient_chip.h"

/// An ingredient over several cells.
class IBigIngredient : public BigContent<IngredientChip> {
public:
    static void Describe(Velder::TypeBuilder<IBigIngredient>& type);
};

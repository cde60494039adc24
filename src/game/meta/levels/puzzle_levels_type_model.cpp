/*
 * Disposes the levels first, then empties the table that reaches them.
 */
#include "game/meta/levels/puzzle_levels_type_model.h"

void PuzzleLevelsTypeModel::Dispose() {
    for (const auto& [id, level] : _levels) {
        level->Dispose();
    }
    _levels.Clear();
    _disposed = true;
}

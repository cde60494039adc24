#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <vector>

class Slot;
enum class SpecialPiece;

/// What every special piece does beside its own pattern: it is counted when it is made, pays its coins when it goes
/// off at the end of a level, and lets the pieces of the current turn be hit by it.
namespace SpecialPieceFrame {

/// Raises the session's counter of the piece's kind.
void CountCreation(SpecialPiece kind);
/// Credits the kind's coin bonus from where the piece stands, only while the level plays out its last pieces or its
/// bonus, and never for a level opened from the editor.
void CollectCoins(SpecialPiece kind, Velder::Vector3 position);
/// A hit ignores what the current turn made; this makes the cells' contents one turn older.
void AgeContents(const std::vector<Velder::Ref<Slot>>& cells);

} // namespace SpecialPieceFrame

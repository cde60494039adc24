#pragma once

/// The special pieces of a level that earn coins when they go off.
enum class SpecialPiece { NONE, AIRPLANE, BOMB, ROCKET, DISCO_BALL };

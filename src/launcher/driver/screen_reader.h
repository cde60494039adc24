#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

#include <optional>
#include <vector>

namespace Velder {
class VelderEntity;
}

/// What a player would see and could tap. Positions are in pixels from the top left, as in a screenshot.
namespace ScreenReader {

/// The active entities that match a name, or an "a/b" path whose steps may skip levels. "(Clone)" is ignored.
std::vector<Velder::Ref<Velder::VelderEntity>> FindAll(std::string_view path);

/// A point at which a tap reaches the entity or something below it; none when it is covered or off the screen.
std::optional<Velder::Vector2> TapPoint(const Velder::Ref<Velder::VelderEntity>& entity);
/// What a tap on the middle of the entity hits instead, for messages.
std::string DescribeObstacle(const Velder::Ref<Velder::VelderEntity>& entity);
/// Everything that takes clicks and can be reached right now; with `within`, only what is on or below it.
std::vector<Velder::Ref<Velder::VelderEntity>> Tappables(const Velder::Ref<Velder::VelderEntity>& within = nullptr);

/// The texts of the active labels on and below the entity, joined by "|".
std::string TextOf(const Velder::Ref<Velder::VelderEntity>& entity);
/// One line for each active entity: below those that match the path, or all of them.
std::string Tree(std::string_view path = {});
/// One line for each active label with a text, on a canvas or in the world, on and below those that match the path,
/// or all of them: its box in units, its letters' size after fitting, in units and on the screen, its lines, and what
/// reads wrong there: a word split at a line's end, a name parted, lines wider or taller than the box, spilling out of
/// it or cut short, letters too small to read. A world label without a width has no box to hold its lines. With
/// `onlyWrong`, only the labels that read wrong.
std::string Texts(std::string_view path = {}, bool onlyWrong = false);

/// Between those positions and the engine's, which count from the bottom left.
Velder::Vector2 Flip(Velder::Vector2 position);

} // namespace ScreenReader

#pragma once

#include <string_view>

namespace Velder {
class Object;
}

/// Tells apart the kinds of board content that the chips and the dirt treat specially, by their registered class
/// names, so that a kind which a game leaves out is simply never met.
namespace ContentKind {

inline constexpr std::string_view ground = "Ground";
inline constexpr std::string_view oil = "Oil";
inline constexpr std::string_view sandwich = "Sandwich";
inline constexpr std::string_view liquoriceLock = "LiquoriceLock";
inline constexpr std::string_view ice = "Ice";
inline constexpr std::string_view honey = "Honey";
inline constexpr std::string_view carpet = "Carpet";
inline constexpr std::string_view gummyBear = "GummyBear";

/// Whether the object is of the named class or derives from it.
bool Is(const Velder::Object* object, std::string_view className);

} // namespace ContentKind

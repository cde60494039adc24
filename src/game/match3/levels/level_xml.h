#pragma once

#include "game/match3/kit/grid/int2.h"

#include <string>

namespace pugi {
class xml_attribute;
class xml_node;
} // namespace pugi

/// How the level document writes its values: decimal numbers with a point, flags as "1" and "0", coordinates as
/// "(x, y)". Every reader throws `FormatException` for a value that does not parse.
namespace LevelXml {

pugi::xml_attribute Required(const pugi::xml_node& element, const char* name);
pugi::xml_node RequiredChild(const pugi::xml_node& element, const char* name);
int ReadInt(const pugi::xml_attribute& attribute);
float ReadFloat(const pugi::xml_attribute& attribute);
bool ReadFlag(const pugi::xml_attribute& attribute);
int2 ReadCoordinate(const pugi::xml_attribute& attribute);
std::string WriteFloat(float value);
inline const char* WriteFlag(bool value) {
    return value ? "1" : "0";
}

} // namespace LevelXml

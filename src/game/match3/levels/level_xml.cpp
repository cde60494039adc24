/*
 * Turns XML attributes into typed values, so that a missing part, a malformed number or a bad flag
 * ends in a `FormatException` naming the element or attribute. An attribute fetched through
 * `Required` can go straight into a reader; nothing is kept between calls.
 */
#include "game/match3/levels/level_xml.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"

#include <pugixml.hpp>

namespace LevelXml {

namespace {

// Never returns, so the readers can dereference their optional right after the check.
[[noreturn]] void Fail(const pugi::xml_attribute& attribute, const char* expected) {
    throw Velder::FormatException(std::string("the attribute \"") + attribute.name() + "\" holds \"" +
                                  attribute.value() + "\", which is no " + expected);
}

} // namespace

pugi::xml_attribute Required(const pugi::xml_node& element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    // pugixml answers a missing attribute with an empty handle whose value reads as "". Testing
    // the handle tells a missing attribute from an empty one, which passes.
    if (!attribute) {
        throw Velder::FormatException(std::string("the element \"") + element.name() + "\" lacks the attribute \"" +
                                      name + "\"");
    }
    return attribute;
}

pugi::xml_node RequiredChild(const pugi::xml_node& element, const char* name) {
    const pugi::xml_node child = element.child(name);
    if (!child) {
        throw Velder::FormatException(std::string("the element \"") + element.name() + "\" lacks the element \"" +
                                      name + "\"");
    }
    return child;
}

int ReadInt(const pugi::xml_attribute& attribute) {
    const std::optional<int> value = Velder::ParseInt(attribute.value());
    if (!value) {
        Fail(attribute, "whole number");
    }
    return *value;
}

float ReadFloat(const pugi::xml_attribute& attribute) {
    const std::optional<float> value = Velder::ParseFloat(attribute.value());
    if (!value) {
        Fail(attribute, "number");
    }
    return *value;
}

// The match is exact: "1" gives true, "0" gives false, while "true", "01" or an empty text throws.
bool ReadFlag(const pugi::xml_attribute& attribute) {
    const std::string_view text = attribute.value();
    if (text != "1" && text != "0") {
        Fail(attribute, "flag");
    }
    return text == "1";
}

int2 ReadCoordinate(const pugi::xml_attribute& attribute) {
    return int2::Parse(attribute.value());
}

std::string WriteFloat(float value) {
    return Velder::ToText(value);
}

} // namespace LevelXml

#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/model/element.h"

/// The comma-separated texts and the lists of the configuration. Empty pieces are dropped. A piece that is no number
/// throws `FormatException`, and too few numbers throw `OutOfRangeException`.
namespace ParseUtils {

/// Keeps the spaces around each piece.
std::vector<std::string> ParseStrings(std::string_view csv);

template <class Parse>
auto ParseList(std::string_view csv, Parse parse) {
    std::vector<decltype(parse(std::string()))> values;
    for (const std::string& piece : ParseStrings(csv)) {
        values.push_back(parse(piece));
    }
    return values;
}

template <class Parse>
auto ParseAttrList(const Velder::Ref<Tessaro::Attributes::AttrList>& list, Parse parse) {
    std::vector<decltype(parse(list->Get(0)))> values;
    for (const auto& item : list) {
        values.push_back(parse(item));
    }
    return values;
}

std::vector<int> ParseInts(std::string_view csv);
std::vector<float> ParseFloats(std::string_view csv);
std::vector<int> ParseIntAttrList(const Velder::Ref<Tessaro::Attributes::AttrList>& list);
/// Zero for an empty text.
Velder::Vector3 ParseVector3(std::string_view csv);
Velder::Vector3 ParseVector3(const Velder::Ref<Tessaro::Attributes::AttrList>& list);
Velder::Ref<Tessaro::Attributes::AttrList> ParseFloatsToAttrList(float x, float y, float z);
/// Red, green and blue from 0 to 255.
Velder::Color ParseColor(std::string_view csv);
std::vector<Element> ParseElements(std::string_view csv);
Element ParseElement(std::string_view text);

} // namespace ParseUtils

/*
 * Turns comma-separated texts and attribute lists into numbers, vectors, colours and elements.
 * Every text is split by ParseStrings, reached through ParseList; ParseNumbers adds the check of
 * each piece and AtLeastThree the check of the count.
 */
#include "game/meta/model/parsing/parse_utils.h"

#include "game/meta/model/parsing/enum_utils.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace ParseUtils {

namespace {

template <class Number>
std::vector<Number> ParseNumbers(std::string_view csv, std::optional<Number> (*parse)(std::string_view)) {
    return ParseList(csv, [&](const std::string& piece) {
        const std::optional<Number> number = parse(piece);
        // One bad piece fails the whole text: "1,x,3" throws, naming 'x', rather than giving 1 and
        // 3.
        if (!number) {
            throw FormatException(Format("'{0}' in '{1}' is not a number", piece, csv));
        }
        return *number;
    });
}

// Sets only a lower bound: "1,2,3,4" passes and the callers use the first three. Empty pieces are
// gone before the count, so "1,,3" has two numbers and throws.
template <class Number>
std::vector<Number> AtLeastThree(std::vector<Number> numbers, std::string_view csv) {
    if (numbers.size() < 3) {
        throw OutOfRangeException(Format("'{0}' has fewer than three numbers", csv));
    }
    return numbers;
}

} // namespace

std::vector<std::string> ParseStrings(std::string_view csv) {
    return Strings::Split(csv, ',', true);
}

std::vector<int> ParseInts(std::string_view csv) {
    return ParseNumbers(csv, ParseInt);
}

std::vector<float> ParseFloats(std::string_view csv) {
    return ParseNumbers(csv, ParseFloat);
}

std::vector<int> ParseIntAttrList(const Ref<AttrList>& list) {
    return list->ToList<int>();
}

Vector3 ParseVector3(std::string_view csv) {
    // Without this case an empty text would yield no numbers and throw in AtLeastThree.
    if (csv.empty()) {
        return Vector3::Zero;
    }
    const std::vector<float> numbers = AtLeastThree(ParseFloats(csv), csv);
    return {numbers[0], numbers[1], numbers[2]};
}

Vector3 ParseVector3(const Ref<AttrList>& list) {
    return {list->Get<float>(0), list->Get<float>(1), list->Get<float>(2)};
}

Ref<AttrList> ParseFloatsToAttrList(float x, float y, float z) {
    return AttrList::Of({x, y, z});
}

Color ParseColor(std::string_view csv) {
    // Empty text has no default here, unlike in ParseVector3, and throws.
    const std::vector<int> channels = AtLeastThree(ParseInts(csv), csv);
    return Color::FromBytes(channels[0], channels[1], channels[2]);
}

std::vector<Element> ParseElements(std::string_view csv) {
    return ParseList(csv, ParseElement);
}

Element ParseElement(std::string_view text) {
    // Numbers work as well as names: "1" gives Fire, as Nature is 0, so reordering Element changes
    // what such texts mean.
    return EnumUtils::ParseEnum<Element>(text);
}

} // namespace ParseUtils

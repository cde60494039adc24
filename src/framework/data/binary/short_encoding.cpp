#include "framework/data/binary/short_encoding.h"

#include "engine/core/maths/maths.h"

#include <cstdlib>

namespace Tessaro::IO::ShortEncoding {

namespace {

constexpr int FractionBits = 6;
constexpr int Steps = 1 << FractionBits;

} // namespace

std::int16_t Encode(float value) {
    // Moving one unit away from zero lets the whole part carry the sign between -1 and 1 too.
    const float biased = value < 0 ? value - 1 : value + 1;
    const int whole = Velder::Maths::ToInt(biased);
    const int fraction = Velder::Maths::ToInt(std::abs((biased - static_cast<float>(whole)) * Steps));
    return static_cast<std::int16_t>(fraction | (whole << FractionBits));
}

float Decode(std::int16_t code) {
    const int whole = code >> FractionBits;
    const int sign = (whole > 0 ? 1 : 0) - (whole < 0 ? 1 : 0);
    const float biased = static_cast<float>(whole) + static_cast<float>((code & (Steps - 1)) * sign) / Steps;
    return biased < 0 ? biased + 1 : biased - 1;
}

} // namespace Tessaro::IO::ShortEncoding

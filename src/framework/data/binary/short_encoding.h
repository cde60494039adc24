#pragma once

#include <cstdint>

/// A float in 16 bits: ten for the whole part and six for the fraction in 64ths. Values above -512 and below 511 fit.
namespace Tessaro::IO::ShortEncoding {

std::int16_t Encode(float value);
float Decode(std::int16_t code);

} // namespace Tessaro::IO::ShortEncoding

#pragma once

#include "engine/core/object.h"
#include "framework/data/binary/reader.h"

namespace Tessaro::IO {

/// A reader that derives byte buffers and short floats from its primitive reads.
class SimpleReader : public Velder::Object, public IReader {
public:
    std::vector<std::uint8_t> ReadBytes(int count) override;
    float ReadShortFloat() override;

protected:
    static std::size_t CheckCount(int count);
};

} // namespace Tessaro::IO

#pragma once

#include "engine/core/object.h"
#include "framework/data/json/stream_reader.h"

namespace Tessaro::Attributes {

/// A stream without tokens.
class EmptyStreamReader final : public Velder::Object, public IStreamReader {
public:
    StreamToken Token() const override { return StreamToken::None; }
    bool Read() override { return false; }
    const StreamValue& Value() const override { return _nothing; }

private:
    StreamValue _nothing;
};

} // namespace Tessaro::Attributes

#pragma once

#include "engine/core/object.h"
#include "framework/data/binary/reader.h"

namespace Tessaro::IO {

/// Passes every read on to another reader.
class ReaderWrapper : public Velder::Object, public IReader {
public:
    explicit ReaderWrapper(Velder::Ref<IReader> reader) : _reader(std::move(reader)) {}

    bool ReadBoolean() override { return _reader->ReadBoolean(); }
    std::uint8_t ReadByte() override { return _reader->ReadByte(); }
    std::vector<std::uint8_t> ReadBytes(int count) override { return _reader->ReadBytes(count); }
    double ReadDouble() override { return _reader->ReadDouble(); }
    std::int16_t ReadInt16() override { return _reader->ReadInt16(); }
    std::int32_t ReadInt32() override { return _reader->ReadInt32(); }
    std::int64_t ReadInt64() override { return _reader->ReadInt64(); }
    float ReadSingle() override { return _reader->ReadSingle(); }
    std::string ReadString() override { return _reader->ReadString(); }
    std::uint16_t ReadUInt16() override { return _reader->ReadUInt16(); }
    std::uint32_t ReadUInt32() override { return _reader->ReadUInt32(); }
    std::uint64_t ReadUInt64() override { return _reader->ReadUInt64(); }
    float ReadShortFloat() override { return _reader->ReadShortFloat(); }
    bool Finished() const override { return _reader->Finished(); }

private:
    Velder::Ref<IReader> _reader;
};

} // namespace Tessaro::IO

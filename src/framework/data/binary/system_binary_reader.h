#pragma once

#include "framework/data/binary/simple_reader.h"
#include "framework/data/streams/stream.h"

namespace Tessaro::IO {

/// Reads the standard layout from a byte stream: little-endian numbers, and UTF-8 text behind a 7-bit-group length.
class SystemBinaryReader final : public SimpleReader {
public:
    explicit SystemBinaryReader(Velder::Ref<Stream> stream) : _stream(std::move(stream)) {}
    /// Over a memory stream of these bytes.
    explicit SystemBinaryReader(std::vector<std::uint8_t> bytes);

    bool ReadBoolean() override;
    std::uint8_t ReadByte() override;
    std::vector<std::uint8_t> ReadBytes(int count) override;
    double ReadDouble() override;
    std::int16_t ReadInt16() override;
    std::int32_t ReadInt32() override;
    std::int64_t ReadInt64() override;
    float ReadSingle() override;
    std::string ReadString() override;
    std::uint16_t ReadUInt16() override;
    std::uint32_t ReadUInt32() override;
    std::uint64_t ReadUInt64() override;
    bool Finished() const override;
    /// The bytes left to read.
    std::size_t Remaining() const { return _stream->Remaining(); }
    /// No further character can be read: nothing is left, or only the start of a character cut off by the end. Not
    /// `EOF`, which the C library takes for a macro.
    bool Eof() const;

    /// Closes the stream.
    void Dispose();

private:
    template <class T>
    T ReadNumber();
    std::size_t ReadLength();

    Velder::Ref<Stream> _stream;
};

} // namespace Tessaro::IO

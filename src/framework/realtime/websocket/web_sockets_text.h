#pragma once

#include "engine/core/object.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"

#include <optional>
#include <string>

namespace Tessaro::Connection {

/// A whole text frame behind the reader interface: only `ReadString` has a meaning, and it gives the whole text
/// to every caller.
class WebSocketsTextReader final : public Velder::Object, public IO::IReader {
public:
    explicit WebSocketsTextReader(std::string content) : _content(std::move(content)) {}

    std::string ReadString() override;
    bool Finished() const override { return _finished; }

    bool ReadBoolean() override;
    std::uint8_t ReadByte() override;
    std::vector<std::uint8_t> ReadBytes(int count) override;
    double ReadDouble() override;
    std::int16_t ReadInt16() override;
    std::int32_t ReadInt32() override;
    std::int64_t ReadInt64() override;
    float ReadSingle() override;
    std::uint16_t ReadUInt16() override;
    std::uint32_t ReadUInt32() override;
    std::uint64_t ReadUInt64() override;
    float ReadShortFloat() override;

private:
    std::string _content;
    bool _finished = false;
};

/// Takes the one text of an outgoing frame; every other write is refused.
class WebSocketsTextWriter final : public Velder::Object, public IO::IWriter {
public:
    using IWriter::Write;

    /// A second text is refused.
    void Write(std::string_view value) override;
    /// None until written.
    const std::optional<std::string>& Content() const { return _content; }

    void Write(bool value) override;
    void Write(std::uint8_t value) override;
    void Write(std::int8_t value) override;
    void Write(char16_t value) override;
    void Write(std::int16_t value) override;
    void Write(std::uint16_t value) override;
    void Write(std::int32_t value) override;
    void Write(std::uint32_t value) override;
    void Write(std::int64_t value) override;
    void Write(std::uint64_t value) override;
    void Write(float value) override;
    void Write(double value) override;
    void Write(std::span<const std::uint8_t> buffer, int offset, int count) override;
    void WriteShortFloat(float value) override;

private:
    std::optional<std::string> _content;
};

} // namespace Tessaro::Connection

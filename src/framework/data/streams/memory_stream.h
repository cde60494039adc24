#pragma once

#include "framework/data/streams/stream.h"

#include <vector>

namespace Tessaro::IO {

/// A stream over a buffer that grows as it is written.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    std::size_t Length() const override { return _bytes.size(); }
    std::size_t Position() const override { return _position; }
    void SetPosition(std::size_t position) override { _position = position; }
    /// Cuts the content or pads it with zeros; the buffer's room is kept for reuse.
    void SetLength(std::size_t length);
    void Reserve(std::size_t capacity) { _bytes.reserve(capacity); }

    void Flush() override { CheckOpen(); }
    void Close() override { _closed = true; }

    /// The whole content, valid until the next write.
    std::span<const std::uint8_t> GetBuffer() const { return _bytes; }
    std::vector<std::uint8_t> ToArray() const { return _bytes; }

private:
    void CheckOpen() const;

    std::vector<std::uint8_t> _bytes;
    std::size_t _position = 0;
    bool _closed = false;
};

} // namespace Tessaro::IO

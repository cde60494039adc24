#pragma once

#include "framework/data/streams/stream.h"

#include <cstdio>
#include <string>

namespace Tessaro::IO {

/// A stream over a file, opened either to be read or to be written anew.
class FileStream final : public Stream {
public:
    enum class Mode { Read, Create };

    FileStream(std::string path, Mode mode);
    ~FileStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;

    std::size_t Length() const override { return _length; }
    std::size_t Position() const override { return _position; }
    void SetPosition(std::size_t position) override;

    void Flush() override;
    void Close() override;

private:
    std::FILE* OpenFile() const;
    [[noreturn]] void Fail(const char* action) const;

    std::string _path;
    std::FILE* _file = nullptr;
    std::size_t _length = 0;
    std::size_t _position = 0;
};

} // namespace Tessaro::IO

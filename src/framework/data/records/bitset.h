#pragma once

#include <cstdint>

namespace Tessaro::IO {

class IReader;
class IWriter;

/// Up to 64 flags behind a cursor; in front of a differential record they say which parts follow. They take 0, 1, 2,
/// 4 or 8 bytes by their number, which the reader must know.
class Bitset {
public:
    static constexpr int MaxSize = 64;

    /// The next flag, or true without a set: the same code then handles a record's full form.
    static bool NullOrGet(Bitset* dirty) { return dirty == nullptr || dirty->Get(); }

    int Count() const { return _size; }
    bool Finished() const { return _position >= _size; }

    bool Get();
    void Set(bool value);
    void Clear();
    /// Moves the cursor back to the first flag.
    void Reset() { _position = 0; }

    void Read(IReader& reader, int size);
    /// A negative size writes all flags.
    void Write(IWriter& writer, int size = -1) const;

private:
    std::uint64_t _data = 0;
    int _position = 0;
    int _size = 0;
};

} // namespace Tessaro::IO

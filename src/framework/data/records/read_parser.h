#pragma once

#include "framework/data/records/bitset.h"
#include "framework/data/records/reader_extensions.h"

namespace Tessaro::IO {

/// Reads one record in full. `T` is what `Parse` returns: a value, or a `Ref` to an object.
template <class T>
class IReadParser {
public:
    virtual ~IReadParser() = default;

    virtual T Parse(IReader& reader) = 0;
};

/// Also reads a record as the parts that changed against a previous value.
template <class T>
class IDiffReadParser : public IReadParser<T> {
public:
    using IReadParser<T>::Parse;
    /// Reads each flagged part for which `Bitset::NullOrGet(dirty)` holds and takes the others from `oldObj`.
    virtual T Parse(const T& oldObj, IReader& reader, Bitset* dirty) = 0;
    /// The number of flags that the writer sets against this previous value.
    virtual int GetDirtyBitsSize(const T& obj) = 0;
};

/// Reads a new shareable each time.
template <class T>
class NetworkShareableParser final : public Velder::Object, public IReadParser<Shareable<T>> {
public:
    Shareable<T> Parse(IReader& reader) override { return ShareableExtensions::Read<T>(reader); }
};

namespace DiffReadParserExtensions {

/// Reads the flags and then the changed parts.
template <class T>
T Parse(IDiffReadParser<T>& parser, const std::type_identity_t<T>& oldObj, IReader& reader) {
    Bitset dirty;
    dirty.Read(reader, parser.GetDirtyBitsSize(oldObj));
    return parser.Parse(oldObj, reader, &dirty);
}

} // namespace DiffReadParserExtensions

namespace ReadParserExtensions {

template <class T>
std::vector<T> ReadList(IReadParser<T>& parser, IReader& reader) {
    return IReaderExtensions::ReadList(reader, [&](IReader& source) { return parser.Parse(source); });
}

template <class T>
std::vector<T> ReadArray(IReadParser<T>& parser, IReader& reader) {
    return ReadList(parser, reader);
}

template <class T>
std::vector<T> ReadCompleteList(IReadParser<T>& parser, IReader& reader) {
    return IReaderExtensions::ReadCompleteList(reader, [&](IReader& source) { return parser.Parse(source); });
}

template <class T>
std::vector<T> ReadCompleteArray(IReadParser<T>& parser, IReader& reader) {
    return ReadCompleteList(parser, reader);
}

} // namespace ReadParserExtensions

} // namespace Tessaro::IO

#pragma once

#include "framework/data/binary/reader.h"
#include "framework/data/records/network_shareable.h"

#include <functional>

/// Reads collections: counted ones have a 32-bit count in front, complete ones run to the end of the reader.
/// Arrays and lists have one layout and both are vectors.
namespace Tessaro::IO::IReaderExtensions {

/// Reads the count of a collection; a negative one raises.
int ReadCount(IReader& reader);

template <class ReadItem>
auto ReadList(IReader& reader, ReadItem readDelegate) {
    // The count may come from a peer, so nothing is reserved for it.
    std::vector<std::invoke_result_t<ReadItem&, IReader&>> items;
    for (int left = ReadCount(reader); left > 0; --left) {
        items.push_back(std::invoke(readDelegate, reader));
    }
    return items;
}

template <class T>
std::vector<Shareable<T>> ReadList(IReader& reader) {
    return ReadList(reader, &ShareableExtensions::Read<T>);
}

template <class ReadItem>
auto ReadArray(IReader& reader, ReadItem readDelegate) {
    return ReadList(reader, readDelegate);
}

template <class T>
std::vector<Shareable<T>> ReadArray(IReader& reader) {
    return ReadList<T>(reader);
}

template <class ReadItem>
auto ReadCompleteList(IReader& reader, ReadItem readDelegate) {
    std::vector<std::invoke_result_t<ReadItem&, IReader&>> items;
    while (!reader.Finished()) {
        items.push_back(std::invoke(readDelegate, reader));
    }
    return items;
}

template <class ReadItem>
auto ReadCompleteArray(IReader& reader, ReadItem readDelegate) {
    return ReadCompleteList(reader, readDelegate);
}

/// Raises when the record holds fewer bytes than it announces.
std::vector<std::uint8_t> ReadByteArray(IReader& reader);
std::vector<std::uint8_t> ReadCompleteByteArray(IReader& reader);
std::vector<std::int32_t> ReadInt32Array(IReader& reader);
std::vector<std::int32_t> ReadInt32List(IReader& reader);
std::vector<std::string> ReadStringArray(IReader& reader);
std::vector<std::string> ReadStringList(IReader& reader);

} // namespace Tessaro::IO::IReaderExtensions

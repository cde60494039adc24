#pragma once

#include "framework/data/records/bitset.h"
#include "framework/data/records/writer_extensions.h"

namespace Tessaro::IO {

/// Writes one record in full. `T` is a value, or a `Ref` to an object.
template <class T>
class IWriteSerializer {
public:
    virtual ~IWriteSerializer() = default;

    virtual void Serialize(const T& newObj, IWriter& writer) = 0;
};

/// Also writes a record as the parts that changed against a previous value.
template <class T>
class IDiffWriteSerializer : public IWriteSerializer<T> {
public:
    using IWriteSerializer<T>::Serialize;
    /// Sets one flag for each flagged part, in the record's order.
    virtual void Compare(const T& newObj, const T& oldObj, Bitset& dirty) = 0;
    /// Writes each flagged part for which `Bitset::NullOrGet(dirty)` holds, and the unflagged parts always.
    virtual void Serialize(const T& newObj, const T& oldObj, IWriter& writer, Bitset* dirty) = 0;
};

/// Lets a shareable write itself.
template <class T>
class NetworkShareableSerializer final : public Velder::Object, public IWriteSerializer<Shareable<T>> {
public:
    void Serialize(const Shareable<T>& obj, IWriter& writer) override { ShareableExtensions::Write(writer, obj); }
};

namespace DiffWriteSerializerExtensions {

/// Writes the flags and then the changed parts.
template <class T>
void Serialize(IDiffWriteSerializer<T>& serializer, const std::type_identity_t<T>& newObj,
               const std::type_identity_t<T>& oldObj, IWriter& writer) {
    Bitset dirty;
    serializer.Compare(newObj, oldObj, dirty);
    dirty.Reset();
    dirty.Write(writer);
    serializer.Serialize(newObj, oldObj, writer, &dirty);
}

} // namespace DiffWriteSerializerExtensions

namespace WriteSerializerExtensions {

template <class T>
void SerializeList(IWriteSerializer<T>& serializer, const std::vector<T>& items, IWriter& writer) {
    IWriterExtensions::WriteList(writer, items,
                                 [&](const T& item, IWriter& target) { serializer.Serialize(item, target); });
}

template <class T>
void SerializeArray(IWriteSerializer<T>& serializer, const std::vector<T>& items, IWriter& writer) {
    SerializeList(serializer, items, writer);
}

} // namespace WriteSerializerExtensions

} // namespace Tessaro::IO

#pragma once

#include "framework/data/records/type_code_table.h"
#include "framework/data/records/write_serializer.h"

#include <functional>

namespace Tessaro::IO {

/// One class's serializer seen through the base class `T`.
template <class T>
struct TypeSerializer {
    const Velder::Type* Class = nullptr;
    std::function<void(const Velder::Ref<T>&, IWriter&)> Full;
    /// Set only for a differential serializer.
    std::function<void(const Velder::Ref<T>& newObj, const Velder::Ref<T>& oldObj, IWriter&)> Differential;

    template <class K>
    static TypeSerializer Of(Velder::Ref<IWriteSerializer<Velder::Ref<K>>> serializer) {
        const auto full = [serializer](const Velder::Ref<T>& obj, IWriter& writer) {
            serializer->Serialize(obj.template As<K>(), writer);
        };
        return {&Velder::TypeOf<K>(), full, nullptr};
    }

    bool Accepts(const Velder::Ref<T>& obj) const { return obj && Class->IsInstance(obj.AsObject()); }
};

/// The full form that both typed serializers write. The `Try` forms answer false, and write nothing, for an object
/// that no registered serializer takes; the others raise.
template <class T>
class TypedSerializerTable : public TypeCodeTable<TypeSerializer<T>> {
public:
    bool TrySerialize(const Velder::Ref<T>& obj, IWriter& writer, bool writeCode = true) {
        return TryWrite(this->FindCode(obj), obj, writer, writeCode);
    }

    /// For records whose code travels elsewhere.
    bool TrySerializeRaw(const Velder::Ref<T>& obj, IWriter& writer) { return TrySerialize(obj, writer, false); }
    void SerializeRaw(const Velder::Ref<T>& obj, IWriter& writer) { Require(TrySerializeRaw(obj, writer)); }

protected:
    bool TryWrite(std::optional<std::uint8_t> code, const Velder::Ref<T>& obj, IWriter& writer, bool writeCode) {
        const auto* serializer = this->FindHandler(code);
        if (serializer == nullptr || !serializer->Accepts(obj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        serializer->Full(obj, writer);
        return true;
    }

    static void Require(bool written) {
        if (!written) {
            throw Velder::InvalidOperationException("No valid serializer found");
        }
    }
};

/// Writes records of several classes below `T`, each behind the code byte of its class.
template <class T = Velder::Object>
class TypedWriteSerializer : public TypedSerializerTable<T>, public IWriteSerializer<Velder::Ref<T>> {
public:
    /// Without a serializer, `K` is a shareable and writes itself.
    template <class K>
    void
    Register(std::uint8_t code,
             Velder::Ref<IWriteSerializer<Velder::Ref<K>>> serializer = Velder::Make<NetworkShareableSerializer<K>>()) {
        this->template Enter<K>(code, TypeSerializer<T>::template Of<K>(serializer));
    }

    void Serialize(const Velder::Ref<T>& obj, IWriter& writer) override {
        if (!this->TrySerialize(obj, writer)) {
            throw Velder::InvalidOperationException("No valid serializer found " +
                                                    obj.AsObject()->GetType().FullName());
        }
    }
};

/// Writes full and differential records of several classes below `T`. It has no flags of its own, and a difference
/// needs two objects of one class. The `Typed` forms take the code from the given class instead of the object's own.
template <class T = Velder::Object>
class TypedDiffWriteSerializer : public TypedSerializerTable<T>, public IDiffWriteSerializer<Velder::Ref<T>> {
public:
    using Item = Velder::Ref<T>;
    using TypedSerializerTable<T>::TrySerialize;
    using TypedSerializerTable<T>::TrySerializeRaw;
    using TypedSerializerTable<T>::SerializeRaw;

    template <class K>
    void Register(std::uint8_t code, Velder::Ref<IDiffWriteSerializer<Velder::Ref<K>>> serializer) {
        auto entry = TypeSerializer<T>::template Of<K>(serializer);
        entry.Differential = [serializer](const Item& newObj, const Item& oldObj, IWriter& writer) {
            DiffWriteSerializerExtensions::Serialize(*serializer, newObj.template As<K>(), oldObj.template As<K>(),
                                                     writer);
        };
        this->template Enter<K>(code, std::move(entry));
    }

    bool TrySerialize(const Item& newObj, const Item& oldObj, IWriter& writer, bool writeCode = true) {
        return TryWriteDifference(this->FindCode(newObj), newObj, this->FindCode(oldObj), oldObj, writer, writeCode);
    }

    bool TrySerializeRaw(const Item& newObj, const Item& oldObj, IWriter& writer) {
        return TrySerialize(newObj, oldObj, writer, false);
    }

    bool TrySerializeTyped(const Item& obj, const Velder::Type& type, IWriter& writer, bool writeCode = true) {
        return this->TryWrite(this->FindCode(type), obj, writer, writeCode);
    }

    bool TrySerializeTyped(const Item& newObj, const Velder::Type& newType, const Item& oldObj,
                           const Velder::Type& oldType, IWriter& writer, bool writeCode = true) {
        return TryWriteDifference(this->FindCode(newType), newObj, this->FindCode(oldType), oldObj, writer, writeCode);
    }

    void Serialize(const Item& obj, IWriter& writer) override { this->Require(TrySerialize(obj, writer)); }

    void Serialize(const Item& newObj, const Item& oldObj, IWriter& writer, Bitset* /*dirty*/ = nullptr) override {
        this->Require(TrySerialize(newObj, oldObj, writer));
    }

    void SerializeRaw(const Item& newObj, const Item& oldObj, IWriter& writer) {
        this->Require(TrySerializeRaw(newObj, oldObj, writer));
    }

    void SerializeTyped(const Item& obj, const Velder::Type& type, IWriter& writer) {
        this->Require(TrySerializeTyped(obj, type, writer));
    }

    void SerializeTyped(const Item& newObj, const Velder::Type& newType, const Item& oldObj,
                        const Velder::Type& oldType, IWriter& writer) {
        this->Require(TrySerializeTyped(newObj, newType, oldObj, oldType, writer));
    }

    void Compare(const Item&, const Item&, Bitset&) override {}

private:
    bool TryWriteDifference(std::optional<std::uint8_t> code, const Item& newObj, std::optional<std::uint8_t> oldCode,
                            const Item& oldObj, IWriter& writer, bool writeCode) {
        const auto* serializer = this->FindHandler(code);
        if (serializer == nullptr || code != oldCode || !serializer->Accepts(newObj) || !serializer->Accepts(oldObj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        serializer->Differential(newObj, oldObj, writer);
        return true;
    }
};

} // namespace Tessaro::IO

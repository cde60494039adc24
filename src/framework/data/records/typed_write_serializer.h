#pragma once

#include "framework/data/records/type_code_table.h"
#include "framework/data/records/write_serializer.h"

#include <functional>

namespace Tessaro::IO {

/// The serializer of one registered class, seen through the base class `T`. It writes nothing, and answers false,
/// for an object that is absent or of another class.
template <class T>
class ITypeSerializer : public Velder::Object {
public:
    virtual bool Accepts(const Velder::Ref<T>& obj) const = 0;
    virtual bool Serialize(const Velder::Ref<T>& obj, IWriter& writer) = 0;
};

/// `Interface` and `Serializer` are those of the differential form for the class that extends this one.
template <class T, class K, class Interface = ITypeSerializer<T>, class Serializer = IWriteSerializer<Velder::Ref<K>>>
class TypeSerializer : public Interface {
public:
    using Interface::Serialize;

    explicit TypeSerializer(Velder::Ref<Serializer> serializer) : _serializer(std::move(serializer)) {}

    bool Accepts(const Velder::Ref<T>& obj) const override { return obj.template As<K>() != nullptr; }

    bool Serialize(const Velder::Ref<T>& obj, IWriter& writer) override {
        if (!Accepts(obj)) {
            return false;
        }
        _serializer->Serialize(obj.template As<K>(), writer);
        return true;
    }

protected:
    Velder::Ref<Serializer> _serializer;
};

/// The same in both forms. A difference needs two objects of the registered class.
template <class T>
class ITypeDiffSerializer : public ITypeSerializer<T> {
public:
    using ITypeSerializer<T>::Serialize;
    virtual bool Serialize(const Velder::Ref<T>& newObj, const Velder::Ref<T>& oldObj, IWriter& writer) = 0;
};

template <class T, class K>
class TypeDiffSerializer final
    : public TypeSerializer<T, K, ITypeDiffSerializer<T>, IDiffWriteSerializer<Velder::Ref<K>>> {
    using Full = TypeSerializer<T, K, ITypeDiffSerializer<T>, IDiffWriteSerializer<Velder::Ref<K>>>;

public:
    using Full::Full;
    using Full::Serialize;

    bool Serialize(const Velder::Ref<T>& newObj, const Velder::Ref<T>& oldObj, IWriter& writer) override {
        if (!this->Accepts(newObj) || !this->Accepts(oldObj)) {
            return false;
        }
        DiffWriteSerializerExtensions::Serialize(*this->_serializer, newObj.template As<K>(), oldObj.template As<K>(),
                                                 writer);
        return true;
    }
};

/// The full form that both typed serializers write. The `Try` forms answer false, and write nothing, for an object
/// that no registered serializer takes; the others raise.
template <class T, class Serializer>
class TypedSerializerTable : public TypeCodeTable<Velder::Ref<Serializer>> {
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
        if (serializer == nullptr || !(*serializer)->Accepts(obj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        return (*serializer)->Serialize(obj, writer);
    }

    static void Require(bool written) {
        if (!written) {
            throw Velder::InvalidOperationException("No valid serializer found");
        }
    }
};

/// Writes records of several classes below `T`, each behind the code byte of its class.
template <class T = Velder::Object>
class TypedWriteSerializer : public TypedSerializerTable<T, ITypeSerializer<T>>,
                             public IWriteSerializer<Velder::Ref<T>> {
public:
    /// Without a serializer, `K` is a shareable and writes itself.
    template <class K>
    void
    Register(std::uint8_t code,
             Velder::Ref<IWriteSerializer<Velder::Ref<K>>> serializer = Velder::Make<NetworkShareableSerializer<K>>()) {
        this->template Enter<K>(code, Velder::Make<TypeSerializer<T, K>>(std::move(serializer)));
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
class TypedDiffWriteSerializer : public TypedSerializerTable<T, ITypeDiffSerializer<T>>,
                                 public IDiffWriteSerializer<Velder::Ref<T>> {
    using Table = TypedSerializerTable<T, ITypeDiffSerializer<T>>;

public:
    using Item = Velder::Ref<T>;
    using Table::SerializeRaw;
    using Table::TrySerialize;
    using Table::TrySerializeRaw;

    template <class K>
    void Register(std::uint8_t code, Velder::Ref<IDiffWriteSerializer<Velder::Ref<K>>> serializer) {
        this->template Enter<K>(code, Velder::Make<TypeDiffSerializer<T, K>>(std::move(serializer)));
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
        if (serializer == nullptr || code != oldCode || !(*serializer)->Accepts(newObj) ||
            !(*serializer)->Accepts(oldObj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        return (*serializer)->Serialize(newObj, oldObj, writer);
    }
};

} // namespace Tessaro::IO

#pragma once

#include "framework/data/records/copyable.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"
#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "support/written.h"

#include <gmock/gmock.h>

namespace MultiplayerTest {

using Testing::Bytes;
using Testing::ReaderOf;
using Testing::Written;

inline Bytes Int32(std::int32_t value) {
    return Written([&](Tessaro::IO::IWriter& writer) { writer.Write(value); });
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

/// What a behaviour went through, in order, across all behaviours of a test.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// A copyable behaviour with one number, which goes on the wire.
class Health : public Tessaro::Multiplayer::NetworkBehaviour, public Tessaro::IO::ICopyable {
public:
    Health() = default;
    explicit Health(int value) : Value(value) {}

    Velder::Ref<Velder::Object> Clone() override { return Velder::Make<Health>(Value); }
    void Copy(const ICopyable& other) override {
        if (const auto* source = dynamic_cast<const Health*>(&other)) {
            Value = source->Value;
        }
    }
    void OnAwake() override { Journal().push_back("awake " + std::to_string(Value)); }
    void OnStart() override { Journal().push_back("start " + std::to_string(Value)); }
    void OnDestroy() override { Journal().push_back("destroy " + std::to_string(Value)); }
    void Update(float) override { ++Updates; }

    int Value = 0;
    int Updates = 0;
};

/// Another copyable kind, so that two codes can be told apart.
class Armour final : public Health {
public:
    using Health::Health;
    Velder::Ref<Velder::Object> Clone() override { return Velder::Make<Armour>(Value); }
};

/// A behaviour that exists only where it was added: it is neither copyable nor cloneable.
class Marker final : public Tessaro::Multiplayer::NetworkBehaviour {
public:
    Velder::Ref<Velder::Object> Clone() override { return nullptr; }
};

/// The wire form of `Health` and its kin: the number, whole or when it changed.
template <class T>
class HealthCoder final : public Velder::Object,
                          public Tessaro::IO::IDiffWriteSerializer<Velder::Ref<T>>,
                          public Tessaro::IO::IDiffReadParser<Velder::Ref<T>> {
public:
    void Serialize(const Velder::Ref<T>& newObj, Tessaro::IO::IWriter& writer) override {
        writer.Write(static_cast<std::int32_t>(newObj->Value));
    }
    void Compare(const Velder::Ref<T>& newObj, const Velder::Ref<T>& oldObj, Tessaro::IO::Bitset& dirty) override {
        dirty.Set(newObj->Value != oldObj->Value);
    }
    void Serialize(const Velder::Ref<T>& newObj, const Velder::Ref<T>&, Tessaro::IO::IWriter& writer,
                   Tessaro::IO::Bitset* dirty) override {
        if (Tessaro::IO::Bitset::NullOrGet(dirty)) {
            Serialize(newObj, writer);
        }
    }
    Velder::Ref<T> Parse(Tessaro::IO::IReader& reader) override {
        if (FailReading) {
            throw Velder::FormatException("unreadable");
        }
        return Velder::Make<T>(reader.ReadInt32());
    }
    Velder::Ref<T> Parse(const Velder::Ref<T>& obj, Tessaro::IO::IReader& reader, Tessaro::IO::Bitset* dirty) override {
        if (Tessaro::IO::Bitset::NullOrGet(dirty)) {
            obj->Value = reader.ReadInt32();
        }
        return obj;
    }
    int GetDirtyBitsSize(const Velder::Ref<T>&) override { return 1; }

    bool FailReading = false;
};

/// A fresh context, whose pool is emptied at the end so that pooled objects let go of it.
class ContextTest : public testing::Test {
protected:
    ContextTest() { Journal().clear(); }
    ~ContextTest() override { Context->Pool()->Dispose(); }

    Velder::Ref<Tessaro::Multiplayer::NetworkVelderEntity> MakeObject(int id, bool local = false) {
        return Context->Pool()->Get<Tessaro::Multiplayer::NetworkVelderEntity>()->Init(Context, id, true, nullptr, 0,
                                                                                       local, 0);
    }

    /// Owns the listeners that tests attach.
    Velder::Ref<Velder::Object> Owner = Velder::Make<Velder::Object>();
    Velder::Ref<Tessaro::Multiplayer::NetworkSceneContext> Context =
        Velder::Make<Tessaro::Multiplayer::NetworkSceneContext>();
};

} // namespace MultiplayerTest

#pragma once

#include "engine/core/event.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/network_shareable.h"
#include "host/physics/j_vector.h"

namespace Tessaro::Multiplayer {

class NetworkScene;
class NetworkVelderEntity;
class Transform;

/// The message types of the scene protocol. Every other type is an action code or the application's.
namespace SceneMsgType {

inline constexpr std::uint8_t ConnectEvent = 0;
inline constexpr std::uint8_t UpdateSceneEvent = 1;
inline constexpr std::uint8_t UpdateSceneAckEvent = 2;
/// One above the last code of the protocol.
inline constexpr std::uint8_t Highest = 3;

} // namespace SceneMsgType

/// The server's scene clock when a client arrived.
class ConnectEvent final : public Velder::Object, public IO::INetworkShareable {
public:
    void Serialize(IO::IWriter& writer) const override { writer.Write(Timestamp); }
    void Deserialize(IO::IReader& reader) override { Timestamp = reader.ReadSingle(); }

    float Timestamp = 0;
};

/// Closes a scene update: how long the period was that it closes, and how many of the receiver's actions the server
/// has applied (-1 without prediction).
class UpdateSceneEvent final : public Velder::Object, public IO::INetworkShareable {
public:
    void Serialize(IO::IWriter& writer) const override {
        writer.Write(Timestamp);
        writer.Write(static_cast<std::int32_t>(LastAction));
    }
    void Deserialize(IO::IReader& reader) override {
        Timestamp = reader.ReadSingle();
        LastAction = reader.ReadInt32();
    }

    float Timestamp = 0;
    int LastAction = 0;
};

/// A client's word that it has applied the state of a time on the server's scene clock.
class UpdateSceneAckEvent final : public Velder::Object, public IO::INetworkShareable {
public:
    void Serialize(IO::IWriter& writer) const override { writer.Write(Timestamp); }
    void Deserialize(IO::IReader& reader) override { Timestamp = reader.ReadSingle(); }

    float Timestamp = 0;
};

/// Callbacks without arguments, called in the order added.
class EventActionWrapper {
public:
    void Add(const Velder::Callback<>& action) { _event.Add(action); }
    void Remove(const Velder::Callback<>& action) { _event.Remove(action); }
    void Clear() { _event.Clear(); }
    void Call() const { _event.Raise(); }

private:
    Velder::Event<> _event;
};

/// A behaviour that is also called after every object has been updated.
class ILateUpdateable {
public:
    virtual ~ILateUpdateable() = default;
    virtual void LateUpdate(float dt) = 0;
};

/// A behaviour that moves its object towards the server's transforms instead of letting the object jump to them.
class INetworkInterpolate {
public:
    virtual ~INetworkInterpolate() = default;
    virtual bool Enable() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual void OnServerTransform(const Velder::Ref<Transform>& t, float serverTimestamp) = 0;
    virtual void OnNewObject(const Velder::Ref<Transform>& t) = 0;
    virtual Host::JVector ServerPosition() const = 0;
    virtual Host::JQuaternion ServerRotation() const = 0;
};

/// What game code uses of a scene controller without knowing on which side it runs.
class INetworkSceneController {
public:
    virtual ~INetworkSceneController() = default;
    virtual Velder::Ref<NetworkScene> Scene() const = 0;
    virtual Velder::Ref<NetworkVelderEntity> InstantiateLocal(std::uint8_t objType,
                                                              const Velder::Ref<Transform>& trans) = 0;
    virtual void ApplyAction(const Velder::Ref<Velder::Object>& evnt) = 0;
    virtual void ApplyActionSync(const Velder::Ref<Velder::Object>& evnt) = 0;
    virtual void ApplyActionLocal(const Velder::Ref<Velder::Object>& evnt) = 0;
    virtual void DestroyObject(int id) = 0;
};

} // namespace Tessaro::Multiplayer

#pragma once

#include "engine/core/object.h"
#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"

namespace Tessaro::Multiplayer {

class NetworkScene;
class NetworkVelderEntity;

/// Something that can make an independent copy of itself.
class ICloneable {
public:
    virtual ~ICloneable() = default;

    virtual Velder::Ref<Velder::Object> Clone() = 0;
};

/// A piece of game logic on a replicated object. It is woken and started by its object's pending-logic pass, updated
/// every tick, and disposed the moment it is removed; `OnDestroy` follows at the next pass.
class INetworkBehaviour : public ICloneable, public IDisposable, public Utils::IDeltaUpdateable<float> {
public:
    virtual void SetVelderEntity(const Velder::Ref<NetworkVelderEntity>& go) = 0;
    virtual void OnAwake() = 0;
    virtual void OnStart() = 0;
    virtual void OnDestroy() = 0;
};

/// A piece of logic on the scene as a whole, told of every object that the scene instantiates or destroys.
class INetworkSceneBehaviour : public IDisposable, public Utils::IDeltaUpdateable<float> {
public:
    virtual void SetScene(const Velder::Ref<NetworkScene>& scene) = 0;
    virtual void OnStart() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnInstantiateObject(const Velder::Ref<NetworkVelderEntity>& go) = 0;
    virtual void OnDestroyObject(int id) = 0;
};

/// An object behaviour that belongs to its object's scene pool: disposing it hands it back there.
class NetworkBehaviour : public Velder::Object, public INetworkBehaviour {
public:
    /// Null once the behaviour has been disposed or its object freed.
    Velder::Ref<NetworkVelderEntity> VelderEntity() const { return _go; }
    void SetVelderEntity(const Velder::Ref<NetworkVelderEntity>& go) override { _go = go; }

    void OnAwake() override {}
    void OnStart() override {}
    void OnDestroy() override {}
    void Update(float) override {}
    /// Returns the behaviour to its owner's pool and forgets the owner.
    void Dispose() override;

protected:
    /// Takes the owner of `other`, when there is one.
    void Copy(const NetworkBehaviour* other);

private:
    Velder::Weak<NetworkVelderEntity> _go;
};

/// A scene behaviour that belongs to its scene's pool: disposing it hands it back there.
class NetworkSceneBehaviour : public Velder::Object, public INetworkSceneBehaviour {
public:
    Velder::Ref<NetworkScene> Scene() const { return _scene; }
    void SetScene(const Velder::Ref<NetworkScene>& scene) override { _scene = scene; }

    void OnStart() override {}
    void OnDestroy() override {}
    void Update(float) override {}
    void OnInstantiateObject(const Velder::Ref<NetworkVelderEntity>&) override {}
    void OnDestroyObject(int) override {}
    void Dispose() override;

private:
    Velder::Weak<NetworkScene> _scene;
};

} // namespace Tessaro::Multiplayer

#pragma once

#include "framework/multiplayer/actions/network_action_processor.h"
#include "framework/multiplayer/controllers/scene_protocol.h"

namespace Tessaro::Multiplayer {

/// What both scene controllers share: the active scene, the behaviour prototypes that every new object gets clones
/// of, the chain of late updates, and the objects that wait to enter the scene. `T` is the class of the scene's
/// objects.
template <class T>
class NetworkSceneController : public Velder::Object, public Network::INetworkMessageSender, public IDisposable {
public:
    explicit NetworkSceneController(Velder::Ref<NetworkSceneContext> context) : _context(std::move(context)) {}

    const Velder::Ref<NetworkSceneContext>& Context() const { return _context; }

    /// Binds the scene and a new action processor; actions are registered again after every call.
    void Init(const Velder::Ref<NetworkScene>& scene);

    /// The owner stands for the objects that will get clones of the behaviour.
    void RegisterBehaviour(const Velder::Ref<NetworkVelderEntity>& owner,
                           const Velder::Ref<INetworkBehaviour>& behaviour);
    void RegisterBehaviour(std::uint8_t objType, const Velder::Ref<NetworkVelderEntity>& owner,
                           const Velder::Ref<INetworkBehaviour>& behaviour);
    void RegisterBehaviours(std::uint8_t objType, const Velder::Ref<NetworkVelderEntity>& owner,
                            const std::vector<Velder::Ref<INetworkBehaviour>>& behaviours);

    /// Valid once `Init` has run.
    template <class A>
    void RegisterAction(std::uint8_t msgType, const NetworkActionProcessor::Callback<A>& callback) {
        Actions().template RegisterAction<A>(msgType, callback);
    }
    template <class A>
    void RegisterAction(std::uint8_t msgType,
                        const Velder::Weak<Lifecycle::IStateEventHandler<NetworkSceneMemento, A>>& handler) {
        Actions().template RegisterAction<A>(msgType, handler);
    }
    template <class A>
    void UnregisterAction() {
        Actions().template UnregisterAction<A>();
    }

    /// Gives a new object the prototypes' clones and hooks its behaviours into the late updates.
    void SetupObject(const Velder::Ref<T>& go);
    void SetupObjectToDestroy(int id);
    void SetupObjectToDestroy(const Velder::Ref<T>& go);

    Velder::Ref<T> FindObject(int id) const;
    /// A snapshot: objects added or removed while it is walked do not change it.
    std::vector<Velder::Ref<T>> GetObjectEnumerator() const;
    void UpdateObjects(float dt);
    void LateUpdateObjects(float dt);
    /// Applies the behaviours added to or removed from every object since the last call.
    virtual void UpdatePendingLogic();
    /// An object waiting to enter the scene leaves the waiting list and never enters.
    virtual void DestroyObject(int id);

    void RegisterSpecialCallback(Velder::Ref<INetworkBehaviour> behaviour);
    void UnregisterSpecialCallback(Velder::Ref<INetworkBehaviour> behaviour);
    void UnregisterSpecialCallbacks(const Velder::Ref<T>& go);

    template <class B, class Callback>
    static void ApplyIfCast(const Velder::Ref<INetworkBehaviour>& behaviour, Callback callback) {
        if (const auto cast = behaviour.template As<B>()) {
            callback(cast);
        }
    }

    /// Ends and disposes every prototype, and forgets them.
    void UnregisterAllBehaviours();
    void Dispose() override;

    /// Called once per update by the side that runs.
    EventActionWrapper OnAfterSceneUpdated;

protected:
    NetworkActionProcessor& Actions() const;
    const Velder::Ref<NetworkActionProcessor>& ActionProcessor() const { return _actions; }
    const Velder::Ref<NetworkScene>& ActiveScene() const { return _activeScene; }
    /// Moves the waiting objects into the scene in the order they were made; objects made meanwhile wait on.
    void AddPendingVelderEntitys();

    std::vector<Velder::Ref<T>> _pendingVelderEntityAdded;

private:
    using Prototypes = std::pair<std::vector<Velder::Ref<INetworkBehaviour>>, std::vector<const Velder::Type*>>;

    Velder::Ref<NetworkActionProcessor> _actions;
    Velder::Ref<NetworkScene> _activeScene;
    Velder::OrderedMap<std::uint8_t, Prototypes> _behaviourPrototypes;
    Prototypes _genericBehaviourPrototypes;
    Velder::Event<float> _lateUpdateCallback;
    Velder::Ref<NetworkSceneContext> _context;
};

extern template class NetworkSceneController<NetworkVelderEntity>;

} // namespace Tessaro::Multiplayer

#pragma once

#include "engine/core/delegate.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"

#include <string>

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Multiplayer {

class VelderViewPool;

/// Gives a replicated object its engine view: spawns it from the view pool where the object stands, lets it follow
/// the object, and recycles it when the object leaves.
class VelderViewBehaviour final : public NetworkBehaviour {
public:
    using ObtainPrefabName = Velder::Delegate<std::string(const Velder::Ref<NetworkVelderEntity>&)>;

    static constexpr const char* kPrefabsBasePath = "Prefabs/";

    /// The callback chooses the template for each object.
    Velder::Ref<VelderViewBehaviour> Init(ObtainPrefabName obtainPrefabNameCallback,
                                          const Velder::Ref<VelderViewPool>& viewPool);
    Velder::Ref<VelderViewBehaviour> Init(std::string prefabName, const Velder::Ref<VelderViewPool>& viewPool);

    /// None until it is made, and again once it is recycled.
    Velder::Ref<Velder::VelderEntity> View() const { return _view ? _view : nullptr; }
    const std::string& PrefabName() const { return _prefabName; }
    /// Makes the view when there is none.
    Velder::Ref<Velder::VelderEntity> GetOrInstantiateView();
    void InstantiateVelderEntity();
    void InstantiateVelderEntity(const std::string& prefabName);
    Velder::Ref<Velder::VelderEntity> SpawnPrefab(const std::string& prefabName);
    void DestroyView();
    /// The template of the hero of that kind.
    void SetHeroViewType(const std::string& heroType);

    void OnStart() override;
    void OnDestroy() override { DestroyView(); }
    /// Another view of the same template from the same pool; the clone makes its own view.
    Velder::Ref<Velder::Object> Clone() override;
    void Dispose() override;

private:
    Velder::Ref<Velder::VelderEntity> _view;
    std::string _prefabName;
    Velder::Ref<VelderViewPool> _viewPool;
    ObtainPrefabName _obtainPrefabNameCallback;
};

} // namespace Tessaro::Multiplayer

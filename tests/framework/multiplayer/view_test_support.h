#pragma once

#include "engine/scene/velder_entity.h"
#include "framework/multiplayer/entities/network_velder_entity.h"
#include "framework/multiplayer/scene/network_scene_context.h"
#include "framework/multiplayer/transform/transform.h"
#include "framework/multiplayer/views/velder_view_behaviour.h"
#include "framework/multiplayer/views/velder_view_pool.h"
#include "support/engine_test.h"

namespace MultiplayerTest {

/// The engine with a view template "Prefabs/ball" (a body with a shadow below it) and a context of objects.
class ViewTest : public Testing::EngineTest {
protected:
    ViewTest() { WriteAsset("resources/Prefabs/ball.yaml", "children: { Body: ~, Shadow: ~ }"); }
    ~ViewTest() override { Context->Pool()->Dispose(); }

    /// An object with a view of the ball, woken and started as its scene would.
    Velder::Ref<Tessaro::Multiplayer::NetworkVelderEntity> MakeViewedObject(int id, Host::JVector position = {}) {
        const auto go = Context->Pool()->Get<Tessaro::Multiplayer::NetworkVelderEntity>()->Init(
            Context, id, false, Velder::Make<Tessaro::Multiplayer::Transform>(position), 1, false, 0);
        go->AddBehaviour(Velder::Make<Tessaro::Multiplayer::VelderViewBehaviour>()->Init("Prefabs/ball", Pool));
        return go;
    }

    Velder::Ref<Tessaro::Multiplayer::NetworkSceneContext> Context =
        Velder::Make<Tessaro::Multiplayer::NetworkSceneContext>();
    Velder::Ref<Tessaro::Multiplayer::VelderViewPool> Pool =
        Velder::Make<Tessaro::Multiplayer::VelderViewPool>("MultiplayerParent");
};

} // namespace MultiplayerTest

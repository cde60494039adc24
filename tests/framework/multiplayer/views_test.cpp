/*
 * Tests the two directions between networked objects and engine entities. In one, a view behaviour
 * on a networked object takes an entity from a pool, keeps it at the object's position and gives
 * it back on destruction; the view exists only once the object's pending logic or a controller
 * update has run. In the other, engine colliders and transforms are converted into multiplayer
 * scene data with ids, tags and shapes. The fixture supplies the ball template, the pool and the
 * context that the view tests share.
 */
#include "engine/render/colliders/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/collections/pooling/velder_object_pool.h"
#include "framework/collections/tags/export_configuration.h"
#include "framework/multiplayer/colliders/scene_collider.h"
#include "framework/multiplayer/colliders/scene_transform.h"
#include "framework/multiplayer/physics/network_physics.h"
#include "framework/multiplayer/views/velder_network_client_scene_controller.h"
#include "framework/multiplayer/views/velder_network_model_extensions.h"
#include "framework/network/local/local_network.h"
#include "framework/simulation/navigation/nav_mesh_query.h"
#include "framework/simulation/physics/dynamics/physics_shapes.h"
#include "view_test_support.h"

using namespace Tessaro::Multiplayer;
using namespace MultiplayerTest;
using Host::JVector;
using Velder::Make;
using Velder::Ref;
using Velder::VelderEntity;

namespace {

using ViewsTest = ViewTest;

} // namespace

TEST_F(ViewsTest, AViewIsSpawnedWhereItsObjectStandsFollowsItAndIsRecycledWithIt) {
    const auto parent = VelderEntity::Create("Parent");
    parent->SetTag("MultiplayerParent");
    // The large offset tells world from local placement: a view put at (1, 2, 3) relative to this
    // parent would end up at X 101.
    parent->GetTransform()->SetPosition({100, 0, 0});
    const auto go = MakeViewedObject(2, {1, 2, 3});
    // So far the behaviour has only been added. This call starts it, and the start spawns the
    // view.
    go->UpdatePendingLogic();
    const auto behaviour = go->GetBehaviour<VelderViewBehaviour>();
    const auto view = behaviour->View();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(view->GetTransform()->Position(), Velder::Vector3(1, 2, 3));
    EXPECT_TRUE(view->GetComponent<NetworkVelderBehaviour>());

    go->Transform->Position = {4, 0, 0};
    // Setting the networked position does not touch the view by itself; the view catches up during
    // an engine frame.
    RunFrames(1);
    EXPECT_EQ(view->GetTransform()->Position(), Velder::Vector3(4, 0, 0));

    go->OnDestroy();
    // The behaviour lets go of its view, while the local reference still reaches the same entity,
    // so its inactive, pooled state can be checked.
    EXPECT_EQ(behaviour->View(), nullptr);
    EXPECT_FALSE(view->IsActiveSelf());
    EXPECT_TRUE(Tessaro::Pooling::VelderObjectPool::IsInPoolAndInactive(view));

    // Asked again, the behaviour takes a view from the pool, which is the recycled one.
    const auto again = behaviour->GetOrInstantiateView();
    EXPECT_EQ(again, view);
    EXPECT_TRUE(again->IsActiveSelf());
}

TEST_F(ViewsTest, ATemplateThatLoadsNothingIsRememberedAsNothing) {
    ExpectLoggedError("Prefabs/late");
    const auto pool = Make<VelderViewPool>("");
    EXPECT_EQ(pool->Spawn("Prefabs/late", {}, {}), nullptr);
    WriteAsset("resources/Prefabs/late.yaml", "children: ~");
    // The asset exists by now, yet the pool still answers null, because the failed load was cached
    // under the template's name.
    EXPECT_EQ(pool->Spawn("Prefabs/late", {}, {}), nullptr);
    // Clearing drops the cached failure, so the next spawn loads the template afresh.
    pool->Clear();
    const auto view = pool->Spawn("Prefabs/late", {2, 0, 0}, {});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetTransform()->Position(), Velder::Vector3(2, 0, 0));
    EXPECT_EQ(pool->ParentTransform(), nullptr);
}

TEST_F(ViewsTest, TheTemplateComesFromTheCallbackOrTheHeroKind) {
    const auto go = MakeViewedObject(2);
    const auto behaviour = go->GetBehaviour<VelderViewBehaviour>();
    behaviour->SetHeroViewType("BaLL");
    // The kind is lower-cased and placed under "Prefabs/", so "BaLL" names the ball template.
    EXPECT_EQ(behaviour->PrefabName(), "Prefabs/ball");

    // With a callback the template depends on the owner, so it can be resolved only after the
    // behaviour is attached. Owners with any id but 3 would get a template that has no asset here.
    const auto chosen = Make<VelderViewBehaviour>()->Init(
        VelderViewBehaviour::ObtainPrefabName([](const Ref<NetworkVelderEntity>& owner) {
            return owner->Id == 3 ? std::string("Prefabs/ball") : std::string("Prefabs/none");
        }),
        Pool);
    const auto other = MakeViewedObject(3);
    // MakeViewedObject has already attached a behaviour with a fixed template. It has to go before
    // the pending logic runs, or the object would start with both.
    other->Behaviours()->Remove(other->GetBehaviour<VelderViewBehaviour>());
    other->AddBehaviour(chosen);
    other->UpdatePendingLogic();
    ASSERT_TRUE(chosen->View());

    // A clone copies the way to choose a template but not the view, so two objects never share one
    // entity through cloning.
    const auto clone = chosen->Clone().As<VelderViewBehaviour>();
    EXPECT_EQ(clone->View(), nullptr);
    // Id 3 again, so that the cloned callback picks the ball for this owner as well.
    const auto third = MakeViewedObject(3, {5, 0, 0});
    third->Behaviours()->Remove(third->GetBehaviour<VelderViewBehaviour>());
    third->AddBehaviour(clone);
    third->UpdatePendingLogic();
    ASSERT_TRUE(clone->View());
    EXPECT_NE(clone->View(), chosen->View());
    EXPECT_EQ(clone->View()->GetTransform()->Position(), Velder::Vector3(5, 0, 0));
}

TEST_F(ViewsTest, TheClientControllerFindsViewsByIdAndMakesThemWhenMissing) {
    const auto server = Make<Tessaro::Network::LocalNetworkServerFactory>()->CreateTyped();
    const auto client = Make<Tessaro::Network::LocalNetworkClient>(server);
    const auto ctrl = Make<VelderNetworkClientSceneController>(client, Context);
    EXPECT_EQ(ctrl->Scene(), nullptr);
    // The controller has no scene until it is restarted with a client, so this must come before
    // Instantiate.
    ctrl->Restart(client);
    const auto go = ctrl->Instantiate(1, Make<Transform>(JVector{1, 0, 0}));
    const auto behaviour = Make<VelderViewBehaviour>()->Init("Prefabs/ball", Pool);
    go->AddBehaviour(behaviour);
    // Before the first update the behaviour has not started, and the lookup does not force a view
    // into being.
    EXPECT_EQ(ctrl->FindObjectViewById(go->Id), nullptr);
    ctrl->Update(0.02f);
    const auto view = ctrl->FindObjectViewById(go->Id);
    ASSERT_TRUE(view);
    behaviour->DestroyView();
    // Once the behaviour has started, the lookup does more than search: it makes a new view when
    // the old one was destroyed.
    const auto remade = ctrl->FindObjectViewById(go->Id);
    ASSERT_TRUE(remade);
    EXPECT_TRUE(remade->IsActiveSelf());
    // An id without an object gives null rather than an error.
    EXPECT_EQ(ctrl->FindObjectViewById(99), nullptr);

    ExpectLoggedError("the line dropped");
    ctrl->OnNetworkError(Tessaro::Base::Error("the line dropped"));
    ctrl->Dispose();
    server->Dispose();
}

TEST_F(ViewsTest, SceneDataTakesItsIdFromTheNearestExporterGroupAndOnlyDirectChildren) {
    const auto group = VelderEntity::Create("Arena");
    group->AddComponent<Tessaro::Exporter::SceneExporterGroup>();
    const auto wall = VelderEntity::Create("Wall", group->GetTransform());
    wall->GetTransform()->SetPosition({2, 0, 0});
    wall->GetTransform()->SetLocalScale({3, 1, 1});
    wall->AddComponent<Tessaro::Exporter::ExportConfiguration>()->Tags.Add("solid");
    const auto box = wall->AddComponent<Velder::BoxCollider>();
    const auto loose = VelderEntity::Create("Rock")->AddComponent<Velder::BoxCollider>();

    const auto collider = VelderNetworkModelExtensions::ToMultiplayer(box);
    // The id comes from the exporter group above the wall, not from the wall's own name.
    EXPECT_EQ(collider->Id, "Arena");
    EXPECT_EQ(collider->TagsSet.ToString(), "[solid]");
    EXPECT_EQ(collider->Transform->Position, (JVector{2, 0, 0}));
    EXPECT_EQ(collider->Transform->Scale, (JVector{3, 1, 1}));
    EXPECT_TRUE(collider->Shape.As<Tessaro::Physics::PhysicsBoxShape>());
    // With no exporter group above it, the entity's own name serves as the id.
    EXPECT_EQ(VelderNetworkModelExtensions::GetMultiplayerId(*loose), "Rock");
    EXPECT_EQ(VelderNetworkModelExtensions::ToMultiplayer(loose)->TagsSet.ToString(), "[]");

    const auto root = VelderEntity::Create("Spawns");
    for (int index = 0; index < 3; ++index) {
        const auto spot = VelderEntity::Create("Spot", root->GetTransform());
        spot->GetTransform()->SetPosition({static_cast<float>(index), 0, 0});
        // A grandchild under every spot: a conversion that walked the whole subtree would report
        // six children instead of three.
        VelderEntity::Create("Marker", spot->GetTransform());
    }
    const auto spawns = VelderNetworkModelExtensions::ToMultiplayerSceneTransform(root->GetTransform());
    EXPECT_EQ(spawns->Id, "Spawns");
    ASSERT_EQ(spawns->Children.size(), 3u);
    // Children keep their sibling order, so index 2 is the spot placed at X 2.
    EXPECT_EQ(spawns->Children[2]->Position, (JVector{2, 0, 0}));
}

TEST(MultiplayerModelExtensions, PathVectorsKeepTheirComponentsAndOrder) {
    Tessaro::Navigation::StraightPath path;
    path.Vertices.push_back({.Position = {1, 2, 3}});
    // Unequal components with a sign and a fraction make a swapped, dropped or rounded one show
    // up.
    path.Vertices.push_back({.Position = {-4, 0, 0.5f}});
    EXPECT_EQ(MultiplayerExtensionsBridge::StraightPathToVectors(path),
              (std::vector<JVector>{{1, 2, 3}, {-4, 0, 0.5f}}));
    // Converts there and back; three different values reveal any change of axis order.
    const auto nav = MultiplayerModelExtensions::ToPathfinding({7, 8, 9});
    EXPECT_EQ(MultiplayerModelExtensions::ToPhysics(nav), (JVector{7, 8, 9}));
}

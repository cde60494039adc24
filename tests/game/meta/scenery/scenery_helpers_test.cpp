#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/scenery/zarn_device_info_utils.h"

#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/texture.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class SceneryHelpersTest : public Testing::EngineTest {};

} // namespace

/// The device reads the screen's size once, so each size is a run of its own.
class TallScreenTest : public Testing::EngineTest, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(TallScreenTest, OnlyALandscapeScreenNearTheTallPhonesRatioCountsAsOne) {
    const auto [width, height, tall] = GetParam();
    Screen::SetResolution(width, height);
    EXPECT_EQ(ZarnDeviceInfoUtils::IsIphoneXResolution(), tall);
}

INSTANTIATE_TEST_SUITE_P(Screens, TallScreenTest,
                         ::testing::Values(std::tuple{2436, 1125, true}, std::tuple{2340, 1080, true},
                                           std::tuple{1920, 1080, false}, std::tuple{1125, 2436, false}));

TEST_F(SceneryHelpersTest, ANodeWhoseParentIsMissingMovesToTheRoot) {
    const Ref<VelderEntity> island = Spawn("children:\n  Tree: {}\n");
    island->SetName("Island");
    const Ref<VelderEntity> rock = VelderEntity::Create("Rock");
    VelderEntityUtils::ReparentNodesByName("Rock", "Island", false);
    EXPECT_EQ(rock->GetTransform()->Parent(), island->GetTransform());
    VelderEntityUtils::ReparentNodesByName("Rock", "Nowhere", true);
    EXPECT_FALSE(rock->GetTransform()->Parent());
    EXPECT_NO_THROW(VelderEntityUtils::ReparentNodesByName("Nothing", "Island", true));
}

TEST_F(SceneryHelpersTest, ASpawnedTemplateIsNamedAfterItOrAsAsked) {
    WriteAsset("resources/Props/Barrel.yaml", "Transform: {}\n");
    EXPECT_EQ(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Barrel")->Entity()->Name(), "Barrel");
    EXPECT_EQ(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Barrel", "Cask")->Entity()->Name(), "Cask");
    EXPECT_THROW(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Missing"), InvalidOperationException);
}

TEST_F(SceneryHelpersTest, TheNewMaterialReachesEveryRendererBelowAndKeepsTheirTexture) {
    const Ref<VelderEntity> root = Spawn("children:\n  Bare:\n    children:\n      Painted: { MeshRenderer: {} }\n");
    const auto renderer = root->GetTransform()->Find("Bare/Painted")->GetComponent<MeshRenderer>();
    const auto painted = Make<Material>();
    const auto texture = Make<Texture>(Picture(2, 2));
    painted->SetMainTexture(texture);
    renderer->SetMaterial(painted);
    const auto ghost = Make<Material>();
    VelderEntityUtils::ChangeMaterialRecursively(root, ghost);
    EXPECT_EQ(renderer->SharedMaterial(), ghost);
    EXPECT_EQ(ghost->MainTexture(), texture);
}

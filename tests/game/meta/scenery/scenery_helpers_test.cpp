/*
 * Runs the scenery helpers on small entity trees built in the test and checks what they leave
 * behind: parents, names, materials, list records and debug lines. The entity tests share one
 * engine fixture, while the screen test takes parameters, so that one body runs for four screen
 * sizes. The material tests compare which object a renderer holds as well as its values, because
 * the helper may give a renderer the very material it was passed or a separate one. The switch for
 * debug lines is static, so the last test turns it on and off itself.
 */
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/scenery/zarn_device_info_utils.h"

#include "game/meta/scenery/authoring_aids.h"

#include "engine/render/debug_lines.h"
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
    // The size has to be in place before the call below, which is the one that reads it.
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
    // Both nodes are found by name, so they must carry their names before this call.
    VelderEntityUtils::ReparentNodesByName("Rock", "Island", false);
    EXPECT_EQ(rock->GetTransform()->Parent(), island->GetTransform());
    // The rock hangs under the island by now, so an empty parent afterwards proves that the call
    // moved it and did not merely leave it alone.
    VelderEntityUtils::ReparentNodesByName("Rock", "Nowhere", true);
    EXPECT_FALSE(rock->GetTransform()->Parent());
    // Here the node to move is the one that does not exist, and the call must pass quietly.
    EXPECT_NO_THROW(VelderEntityUtils::ReparentNodesByName("Nothing", "Island", true));
}

TEST_F(SceneryHelpersTest, ASpawnedTemplateIsNamedAfterItOrAsAsked) {
    // The path given to the helper leaves out the resources folder and the extension, and the
    // default name is its last part: "Props/Barrel" gives "Barrel".
    WriteAsset("resources/Props/Barrel.yaml", "Transform: {}\n");
    EXPECT_EQ(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Barrel")->Entity()->Name(), "Barrel");
    EXPECT_EQ(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Barrel", "Cask")->Entity()->Name(), "Cask");
    EXPECT_THROW(VelderEntityUtils::SpawnPrefabResource<Transform>("Props/Missing"), InvalidOperationException);
}

TEST_F(SceneryHelpersTest, TheNewMaterialReachesEveryRendererBelowAndEachKeepsItsTexture) {
    // Painted lies two levels down under Bare, which has no renderer, so the walk must go on
    // through nodes that have nothing to change.
    const Ref<VelderEntity> root =
        Spawn("children:\n  Bare:\n    children:\n      Painted: { MeshRenderer: {} }\n  Other: { MeshRenderer: {} }\n"
              "  Plain: { MeshRenderer: {} }\n");
    const auto painted = root->GetTransform()->Find("Bare/Painted")->GetComponent<MeshRenderer>();
    const auto other = root->GetTransform()->Find("Other")->GetComponent<MeshRenderer>();
    const auto plain = root->GetTransform()->Find("Plain")->GetComponent<MeshRenderer>();
    const auto texture = Make<Texture>(Picture(2, 2));
    const auto otherTexture = Make<Texture>(Picture(2, 2));
    for (const auto& [renderer, picture] : {std::pair{painted, texture}, std::pair{other, otherTexture}}) {
        renderer->SetMaterial(Make<Material>());
        renderer->SharedMaterial()->SetMainTexture(picture);
    }
    // This material gets no texture, which makes Plain the case where nothing has to be carried
    // over.
    plain->SetMaterial(Make<Material>());
    const auto ghost = Make<Material>("Sprites/Grey");
    VelderEntityUtils::ChangeMaterialRecursively(root, ghost);
    EXPECT_EQ(painted->SharedMaterial()->MainTexture(), texture);
    EXPECT_EQ(other->SharedMaterial()->MainTexture(), otherTexture);
    EXPECT_EQ(painted->SharedMaterial()->ShaderName(), "Sprites/Grey");
    // What has no texture of its own draws with the shared material itself.
    EXPECT_EQ(plain->SharedMaterial(), ghost);
    // The textures must sit on materials apart from the shared one; written into it, they would
    // show on Plain as well.
    EXPECT_FALSE(ghost->MainTexture());
}

TEST_F(SceneryHelpersTest, ASecondUserOfASharedMaterialKeepsItsTextureAfterTheFirstSetsItsOwn) {
    const auto ghost = Make<Material>("Sprites/Grey");
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<Ref<Texture>> textures;
    for (int i = 0; i < 2; ++i) {
        const Ref<VelderEntity> figure = Spawn("MeshRenderer: {}\n");
        renderers.push_back(figure->GetComponent<MeshRenderer>());
        textures.push_back(Make<Texture>(Picture(2, 2)));
        renderers.back()->SetMaterial(Make<Material>());
        renderers.back()->SharedMaterial()->SetMainTexture(textures.back());
        // Both figures are given the same material in turn. Were the texture set on that material
        // itself, the second pass would replace the first figure's picture, and renderers[0] would
        // show textures[1].
        VelderEntityUtils::ChangeMaterialRecursively(figure, ghost);
    }
    EXPECT_EQ(renderers[0]->SharedMaterial()->MainTexture(), textures[0]);
    EXPECT_EQ(renderers[1]->SharedMaterial()->MainTexture(), textures[1]);
    EXPECT_FALSE(ghost->MainTexture());
}

TEST_F(SceneryHelpersTest, AuthoringAidsKeepTheirRecordsAndMarkTheirPlaceOnlyWhileGizmosShow) {
    const auto list = VelderEntity::Create("List")->AddComponent<CustomList>();
    list->AddNew();
    list->AddNew();
    // The mark is put on the second record, so that finding 7 at index 0 after the removal shows
    // that the right record went and the other moved up.
    list->MyList[1].AnInt = 7;
    list->Remove(0);
    ASSERT_EQ(list->MyList.size(), 1u);
    EXPECT_EQ(list->MyList[0].AnInt, 7);
    EXPECT_TRUE(list->MyList[0].AnIntArray.empty());
    // One record is left, so index 1 is the first one out of range.
    EXPECT_THROW(list->Remove(1), OutOfRangeException);

    const Ref<VelderEntity> marked = VelderEntity::Create("Marked");
    marked->GetTransform()->SetPosition({4, 5, 6});
    marked->AddComponent<GizmoRectangle>();
    RunFrames(1);
    // The component has had a frame in which to draw, so a count of zero shows that the switch
    // holds it back.
    EXPECT_EQ(DebugLines::Count(), 0);
    DebugLines::SetEnabled(true);
    RunFrames(1);
    const auto lines = DebugLines::Lines();
    // Turned off before the checks, since a failed ASSERT_EQ leaves the test at once and would
    // skip a later call.
    DebugLines::SetEnabled(false);
    ASSERT_EQ(lines.size(), 12u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.color, Color::Yellow);
        // Twelve lines are the edges of a box. Its sides lie half a unit from the entity's x of 4,
        // so a line starts at 3.5 or at 4.5.
        EXPECT_NEAR(std::abs(line.from.x - 4), 0.5f, 1e-4f);
    }
}

/*
 * Covers the way from scene geometry to a navigation mesh: combining meshes, hulls of marked
 * volumes, collecting meshes under an entity, and drawing the result. Plain geometry is tested
 * without a scene, while markers, transforms and the drawer use spawned entities. Drawing is
 * checked by the number of lines added, which shows whether outlines are closed and conditions
 * obeyed without rendering a picture.
 */
#include "navmesh_test_support.h"

#include "engine/core/exception.h"
#include "engine/render/debug_lines.h"
#include "engine/render/geometry/mesh.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "framework/collections/tags/export_configuration.h"
#include "framework/simulation/navigation/convex_volume_marker.h"
#include "framework/simulation/navigation/pathfinding_debugger.h"
#include "framework/simulation/navigation/pathfinding_velder_utils.h"
#include "support/engine_test.h"
#include "support/lines_added.h"
#include "support/written.h"

#include <gmock/gmock.h>

using namespace NavTesting;
using Testing::LinesAddedBy;
using Velder::Make;
using Velder::Ref;
using Velder::Vector3;

namespace {

using NavigationSceneTest = Testing::EngineTest;

TEST(NavMeshBuildUtils, CombinedMeshesRaiseTheIndicesOfLaterMeshes) {
    NavMeshBuildUtils::Mesh a{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
    NavMeshBuildUtils::Mesh b{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2, 1, 3, 2}};
    const NavMeshBuildUtils::Mesh combined = NavMeshBuildUtils::CombineMeshes({a, b});
    EXPECT_EQ(combined.Vertices.size(), 7u);
    // The first mesh has three vertices, so the second mesh's indices 0, 1, 2, 1, 3, 2 each go up
    // by 3. Without that they would point into the first mesh.
    EXPECT_EQ(combined.Triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 6, 5}));
    EXPECT_EQ(NavMeshBuildUtils::Offset({1, 2}, 3), (std::vector<int>{4, 5}));

    const Testing::Bytes bytes = Testing::Written([&](Tessaro::IO::IWriter& writer) { combined.Serialize(writer); });
    // Each list has a four-byte count in front: 7 vertices of 12 bytes and 9 indices of 4 bytes
    // make 128 bytes in total.
    EXPECT_EQ(bytes.size(), 4 + 7 * 12 + 4 + 9 * 4u);
    auto reader = Testing::ReaderOf(bytes);
    NavMeshBuildUtils::Mesh back;
    back.Deserialize(reader);
    EXPECT_EQ(back.Vertices, combined.Vertices);
    EXPECT_EQ(back.Triangles, combined.Triangles);
}

TEST(NavMeshBuildUtils, IndicesThatMakeNoWholeTriangleAreLeftOut) {
    NavMeshBuildUtils::Mesh floor = FloorWithWall();
    // One extra index leaves a remainder when the list is divided into threes. It is dropped and
    // the build goes on.
    floor.Triangles.push_back(0);
    const Ref<TiledNavMesh> mesh = NavMeshBuildUtils::CreateNavMesh(floor, {}, {}, nullptr);
    EXPECT_FALSE(mesh->Tiles()[0]->Polys.empty());
    int polygons = 0;
    NavMeshExtension::IteratePolys(mesh, [&](NavTile&, NavPoly& poly) {
        ++polygons;
        EXPECT_EQ(poly.Area, 255);
        EXPECT_EQ(poly.Flags, 0xFFFF);
    });
    EXPECT_EQ(polygons, static_cast<int>(mesh->Tiles()[0]->Polys.size()));
    // An index past the vertex list is different from a leftover one: the whole build is refused.
    floor.Triangles.front() = 99;
    EXPECT_THROW(NavMeshBuildUtils::CreateNavMesh(floor, {}, {}, nullptr), Velder::ArgumentException);
}

TEST(ConvexVolumeMarker, TheHullStartsAtTheSmallestXAndKeepsOnlyTheEndsOfALine) {
    // The caller provides room for every input point. The return value says how many entries at
    // the front were filled, and the rest must not be read.
    std::vector<int> hull(5);
    const std::vector<Vector3> square{{0, 0, 0}, {2, 0, 2}, {1, 0, 1}, {2, 0, 0}, {0, 0, 2}};
    ASSERT_EQ(ConvexVolumeMarker::ConvexHull(square, hull), 4);
    // Points 0 and 4 share the smallest x, and the hull begins with 0. Point 2 lies on the
    // diagonal inside the square and is left out.
    EXPECT_EQ(hull[0], 0);
    EXPECT_THAT(std::vector(hull.begin(), hull.begin() + 4), testing::UnorderedElementsAre(0, 1, 3, 4));

    // Two corners in one place still close the square.
    std::vector<int> doubled(5);
    ASSERT_EQ(ConvexVolumeMarker::ConvexHull({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, doubled), 4);
    // Point 1 repeats point 0 and is skipped. This check also fixes the direction in which the
    // corners follow each other.
    EXPECT_THAT(std::vector(doubled.begin(), doubled.begin() + 4), testing::ElementsAre(0, 2, 3, 4));

    std::vector<int> line(3);
    // Points on one line give just the two ends: index 2 at x = 0, then index 1 at x = 2. A result
    // below three corners encloses no area.
    EXPECT_EQ(ConvexVolumeMarker::ConvexHull({{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}, line), 2);
    EXPECT_EQ(line[0], 2);
    EXPECT_EQ(line[1], 1);
}

TEST_F(NavigationSceneTest, AMarkerSpansItsCornersAndExportsItsFirstTagAsTheArea) {
    const Ref<Velder::VelderEntity> marker = Spawn(R"({ ConvexVolumeMarker: { Height: 2 }, children: {
        a: { position: [0, 1, 0] }, b: { position: [4, 3, 0] }, c: { position: [4, 2, 4] }, d: { position: [0, 1, 4] },
        e: { position: [2, 1, 2] } } })");
    const auto volume = marker->GetComponent<ConvexVolumeMarker>();
    auto data = volume->GetExportData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Hmin, 1);
    EXPECT_EQ(data->Hmax, 3);
    // Child e stands in the middle of the other four, so the hull drops it.
    EXPECT_EQ(data->Vertices.size(), 4u);
    EXPECT_EQ(data->Area, "");
    EXPECT_EQ(data->Tag.Count(), 0);
    // The line count of a sphere is measured rather than written down, so the next check does not
    // depend on how finely spheres are drawn.
    const int sphere = LinesAddedBy([] { Velder::DebugLines::DrawSphere({}, 0.1f); });
    // Four corners need four lines at the bottom, four at the top and four uprights, which makes
    // 12, plus a sphere at each of the 8 ends.
    EXPECT_EQ(LinesAddedBy([&] { volume->Draw(true); }), 4 * 3 + 8 * sphere);

    marker->AddComponent<Tessaro::Exporter::ExportConfiguration>()->Tags.Add(
        Tessaro::Utils::TagSet::Tags{"mud", "slow"});
    // The data is fetched again because the tags were added after the first export.
    data = volume->GetExportData();
    EXPECT_EQ(data->Area, "mud");

    const Ref<Velder::VelderEntity> flat = Spawn(R"({ ConvexVolumeMarker: {}, children: {
        a: { position: [1, 0, 0] }, b: { position: [2, 0, 0] }, c: { position: [0, 0, 0] } } })");
    const auto line = flat->GetComponent<ConvexVolumeMarker>();
    // Three children in a row span no area, so there is nothing to export. Drawing must still cope
    // with that, and the marker is still found when markers are collected.
    EXPECT_FALSE(line->GetExportData());
    line->Draw(line->ValidateData());
    EXPECT_FLOAT_EQ(line->Color.a, 0.3f);
    EXPECT_EQ(PathfindingVelderUtils::GetConvexVolumeMarkers(std::vector{marker, flat}).size(), 2u);
}

TEST_F(NavigationSceneTest, MeshesUnderAnEntityBecomeOneWorldSpaceMeshAndANavigationMesh) {
    const Ref<Velder::VelderEntity> root = Spawn("{ position: [100, 0, 0] }");
    const Ref<Velder::VelderEntity> part = Spawn("{ position: [0, 0, 5] }");
    // Passing false keeps the local position, so the part moves with its new parent and ends up at
    // (100, 0, 5).
    part->GetTransform()->SetParent(root->GetTransform(), false);
    const auto mesh = Make<Velder::Mesh>();
    const NavMeshBuildUtils::Mesh floor = FloorWithWall();
    std::vector<Vector3> vertices;
    for (const NavVector3& v : floor.Vertices) {
        vertices.push_back(VelderModelExtensions::ToVelder(v));
    }
    mesh->SetVertices(vertices);
    mesh->SetTriangles(floor.Triangles);
    part->AddComponent<Velder::MeshFilter>()->mesh = mesh;

    const NavMeshBuildUtils::Mesh combined = PathfindingVelderUtils::CombineSubMeshesToPathfinding(root);
    ASSERT_EQ(combined.Vertices.size(), floor.Vertices.size());
    // The floor's first vertex is (-10, 0, -10), and adding the part's world position gives (90,
    // 0, -5). Leaving out either transform would show here.
    EXPECT_EQ(combined.Vertices[0], (NavVector3{90, 0, -5}));
    EXPECT_EQ(PathfindingVelderUtils::CombineSubMeshesToVelder(root)->Vertices()[0], (Vector3{90, 0, -5}));

    const Ref<TiledNavMesh> navMesh = PathfindingVelderUtils::CreateNavMesh(root, {}, {}, nullptr);
    StraightPath path;
    // These points lie round x = 100, so a path exists only if the navigation mesh was built in
    // world space too.
    EXPECT_TRUE(Make<Pathfinder>(navMesh, searchBox, 2048)->TryGetPath({95, 0, 2}, {105, 0, 2}, path));
    // An inactive part contributes nothing, so the combined mesh is empty instead of an error.
    part->SetActive(false);
    EXPECT_TRUE(PathfindingVelderUtils::CombineSubMeshesToPathfinding(root).Vertices.empty());
}

TEST(PathfindingVelderDebugger, PolygonsDrawClosedOutlinesUnlessTheConditionRefusesThem) {
    NavTile tile;
    tile.Verts = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    NavPoly triangle;
    triangle.Vertices = {0, 1, 2};
    triangle.VertexCount = 3;
    const auto debugger = Make<PathfindingVelderDebugger>();
    // Three vertices give three lines because the last one joins back to the first.
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawNavPoly(tile, triangle); }), 3);
    debugger->NavPolyConditionalDraw = [](const NavPoly& poly) { return poly.Area == 7; };
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawNavPoly(tile, triangle); }), 0);

    const Ref<TiledNavMesh> mesh = NavMeshBuildUtils::CreateNavMesh(FloorWithWall(), {}, {}, nullptr);
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawNavPoly(mesh, 0x7FFFFFFF); }), 0);
    // The condition has to be cleared first. It accepts only area 7, while polygons built with
    // these arguments have area 255 and would be refused.
    debugger->NavPolyConditionalDraw = nullptr;
    int edges = 0;
    NavMeshExtension::IteratePolys(mesh, [&](NavTile&, NavPoly& poly) { edges += poly.VertexCount; });
    // Each polygon draws its own outline, so an edge shared by two polygons counts twice, just as
    // in the sum of vertex counts.
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawNavMesh(mesh); }), edges);

    StraightPath path;
    ASSERT_TRUE(Make<Pathfinder>(mesh, searchBox, 2048)->TryGetPath(west, east, path));
    // A path is open, so n points give n - 1 lines, and a single point gives none.
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawStraightPath(path); }), path.Count() - 1);
    path.Vertices.resize(1);
    EXPECT_EQ(LinesAddedBy([&] { debugger->DrawStraightPath(path); }), 0);
}

TEST_F(NavigationSceneTest, TheDrawerHidesItsChildrenAndDrawsOnlyAMeshItIsGiven) {
    const Ref<Velder::VelderEntity> entity = Spawn("{ NavMeshDebugDrawer: {}, children: { marker: {} } }");
    // The child is hidden as soon as the entity is spawned, before any frame has run.
    EXPECT_FALSE(entity->GetTransform()->Children()[0]->Entity()->IsActiveInHierarchy());
    Velder::DebugLines::SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Velder::DebugLines::Count(), 0);
    const auto drawer = entity->GetComponent<NavMeshDebugDrawer>();
    drawer->SetNavMesh(NavMeshBuildUtils::CreateNavMesh(FloorWithWall(), {}, {}, nullptr));
    drawer->DebugDraw = false;
    RunFrames(1);
    EXPECT_EQ(Velder::DebugLines::Count(), 0);
    // The mesh stays assigned while drawing is off, so turning the switch back on is enough.
    drawer->DebugDraw = true;
    EXPECT_GT(LinesAddedBy([&] { RunFrames(1); }), 0);
}

} // namespace

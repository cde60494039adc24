/*
 * Runs path, ray and point queries against a navmesh generated from the floor with a wall across
 * it. Most tests ask for the way from west to east and judge it by which end of the wall it
 * rounds, then change costs or flags and ask again. One test also writes the mesh to disk and has
 * a separate program answer the same query. The scene is symmetric in z, so the choice of side
 * comes from the two points at z = −3, the area costs and the flags.
 */
#include "navmesh_test_support.h"

#include "engine/core/exception.h"
#include "framework/simulation/navigation/navmesh_area_settings.h"
#include "support/program_output.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <limits>

using namespace NavTesting;
using Velder::Make;
using Velder::Ref;

namespace {

Ref<TiledNavMesh> Generate(const std::vector<ConvexVolume>& volumes = {}, const AreaToFlags& flags = nullptr) {
    return NavMeshBuildUtils::CreateNavMesh(FloorWithWall(), {}, volumes, flags);
}

// Looks at vertices only. The queries judged here start and end at z = −3, so a vertex beyond z =
// 6 has to be a turn round the wall's north end.
bool PassesNorth(const StraightPath& path) {
    return std::ranges::any_of(path.Vertices, [](const StraightPathVertex& v) { return v.Position.Z > 6; });
}

bool PassesSouth(const StraightPath& path) {
    return std::ranges::any_of(path.Vertices, [](const StraightPathVertex& v) { return v.Position.Z < -6; });
}

/// No leg of the path crosses the wall.
bool KeepsClearOfTheWall(const StraightPath& path) {
    for (int i = 0; i + 1 < path.Count(); ++i) {
        const NavVector3& a = path.Vertices[i].Position;
        const NavVector3& b = path.Vertices[i + 1].Position;
        // Only a leg whose ends lie on different sides of x = 0 can cross, which also keeps the
        // divisor below from being zero. From (−2, −8) to (2, −2) in x and z, t is 0.5 and z is
        // −5, which is inside the wall's span.
        if ((a.X < 0) != (b.X < 0)) {
            const float t = -a.X / (b.X - a.X);
            const float z = a.Z + (b.Z - a.Z) * t;
            if (z > -6 && z < 6) {
                return false;
            }
        }
    }
    return true;
}

TEST(Pathfinder, APathOnAFloorWithAWallGoesRoundTheWallsNearerEnd) {
    const auto pathfinder = Make<Pathfinder>(Generate(), searchBox, 2048);
    StraightPath path;
    ASSERT_TRUE(pathfinder->TryGetPath(west, east, path));
    // The straight line is blocked, so there must be at least one turn between the start and the
    // end vertex.
    ASSERT_GE(path.Count(), 3);
    // Masked, so other bits set on the same vertex do not fail the comparison.
    EXPECT_EQ(path.Vertices.front().Flags & StraightPathVertex::Start, StraightPathVertex::Start);
    EXPECT_EQ(path.Vertices.back().Flags & StraightPathVertex::End, StraightPathVertex::End);
    EXPECT_NEAR(path.Vertices.front().Position.X, west.X, 0.01f);
    EXPECT_NEAR(path.Vertices.back().Position.X, east.X, 0.01f);
    EXPECT_TRUE(PassesSouth(path));
    EXPECT_TRUE(KeepsClearOfTheWall(path));
    EXPECT_EQ(PathExtensions::ToVector3Array(path).size(), path.Vertices.size());
}

TEST(Pathfinder, ASavedMeshLoadedInAnotherProcessGivesTheSamePathAndTheSameBytes) {
    const Ref<TiledNavMesh> mesh = Generate();
    const std::vector<std::uint8_t> bytes = Bytes(mesh);
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("navmesh_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "mesh.bin").string();
    const std::string rewritten = (folder / "again.bin").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the probe is started.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::string command = fmt::format("{} {} {} {} {} {} {} {} {}", NAVMESH_PROBE, file, rewritten, west.X,
                                            west.Y, west.Z, east.X, east.Y, east.Z);
    const Testing::ProgramOutput probe = Testing::RunCommand(command);
    ASSERT_EQ(probe.status, 0);
    const std::string& printed = probe.printed;

    StraightPath path;
    // The expected path comes from the mesh still in memory, not from one read back, so a loss in
    // saving or loading shows up as a difference in the text.
    ASSERT_TRUE(Make<Pathfinder>(mesh, searchBox, 2048)->TryGetPath(west, east, path));
    EXPECT_EQ(printed, Text(path));
    std::ifstream in(rewritten, std::ios::binary);
    // If the second file was not written, the iterators give an empty vector and the comparison
    // fails.
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    std::filesystem::remove_all(folder);
}

TEST(Pathfinder, AreaCostsRerouteAndExcludedFlagsCutAnAreaOff) {
    const auto settings = Make<NavmeshAreaSettings>();
    settings->MapAreas = {"mud"};
    settings->MapFlags = {"wade"};
    settings->InitData();
    const std::uint8_t mud = settings->ExportArea("mud");
    const Ref<TiledNavMesh> mesh =
        Generate({SouthGap(mud)}, [&](std::uint8_t area) { return settings->ExportFlags(area); });
    const auto pathfinder = Make<Pathfinder>(mesh, searchBox, 2048);
    StraightPath path;

    ASSERT_TRUE(pathfinder->TryGetPath(west, east, path));
    EXPECT_TRUE(PassesSouth(path));

    // The wall is 1 thick, so the south way crosses at least 1 unit of mud. With cost as a factor
    // on distance that is 100 or more, against about 21 for the whole way round the north end.
    pathfinder->SetAreaCost(mud, 100);
    ASSERT_TRUE(pathfinder->TryGetPath(west, east, path));
    EXPECT_TRUE(PassesNorth(path));
    EXPECT_TRUE(KeepsClearOfTheWall(path));
    // The default walkable area takes a cost like any other: as dear as the mud, the shorter way is back.
    pathfinder->SetAreaCost(255, 100);
    ASSERT_TRUE(pathfinder->TryGetPath(west, east, path));
    EXPECT_TRUE(PassesSouth(path));
    pathfinder->SetAreaCost(255, 1);

    // Both costs are back at 1 before the flags are set, so the next detour can only come from the
    // excluded flags.
    pathfinder->SetAreaCost(mud, 1);
    pathfinder->SetExcludeFlags(settings->GetFlagsForArea("mud"));
    ASSERT_TRUE(pathfinder->TryGetPath(west, east, path));
    EXPECT_TRUE(PassesNorth(path));
    // A point inside the area is then out of reach.
    const NavVector3 inMud{0, 0, -9};
    // The mud's inner edge at z = −6.3 is 2.7 away from the point, so with a box this small no
    // polygon outside the mud can stand in for it.
    const auto tight = Make<Pathfinder>(mesh, NavVector3{0.5f, 2, 0.5f}, 2048);
    EXPECT_TRUE(tight->TryGetPath(west, inMud, path));
    tight->SetExcludeFlags(settings->GetFlagsForArea("mud"));
    EXPECT_FALSE(tight->TryGetPath(west, inMud, path));
    EXPECT_FALSE(tight->IsPointInNavMesh(inMud, 0.5f));

    pathfinder->SetExcludeFlags(0);
    // Nothing is excluded any more, yet a polygon must also match an included flag, and a mask of
    // 0 matches none.
    pathfinder->SetIncludeFlags(0);
    EXPECT_FALSE(pathfinder->TryGetPath(west, east, path));
}

TEST(Pathfinder, PointsAwayFromTheMeshFindNothing) {
    const auto pathfinder = Make<Pathfinder>(Generate(), searchBox, 2048);
    StraightPath path;
    NavRaycastHit hit;
    const NavVector3 far{50, 0, 50};
    EXPECT_FALSE(pathfinder->TryGetPath(far, east, path));
    EXPECT_FALSE(pathfinder->TryGetPath(west, far, path));
    EXPECT_TRUE(path.Vertices.empty());
    // The floor's nearest corner is about 57 away, less than the 100 passed here. The result is
    // still false, so this distance does not widen the search box.
    EXPECT_FALSE(pathfinder->IsPointInNavMesh(far, 100));
    EXPECT_FALSE(pathfinder->TryRayCast(far, east, hit));
    EXPECT_EQ(hit.T, 0);

    EXPECT_TRUE(pathfinder->IsPointInNavMesh(west, 0.5f));
    // The same point is found with 0.5 but not with 0, so callers have to pass a positive distance
    // even for a point on the floor.
    EXPECT_FALSE(pathfinder->IsPointInNavMesh(west, 0));
    EXPECT_TRUE(PathExtensions::ToVector3Array(StraightPath()).empty());
}

TEST(Pathfinder, ARayAlongTheFloorStopsAtTheWallAndOtherwiseRunsClear) {
    const auto pathfinder = Make<Pathfinder>(Generate(), searchBox, 2048);
    NavRaycastHit hit;
    ASSERT_TRUE(pathfinder->TryRayCast(west, east, hit));
    // T is a fraction of the ray, which runs from x = −5 to 5. The wall's face at x = −0.5 would
    // be 0.45, and the bounds leave room for a mesh edge that stops short of it.
    EXPECT_GT(hit.T, 0.2f);
    EXPECT_LT(hit.T, 0.5f);
    // The normal points back towards where the ray came from, along −x.
    EXPECT_LT(hit.Normal.X, -0.9f);
    ASSERT_TRUE(pathfinder->TryRayCast(west, {-5, 0, 5}, hit));
    // A ray that meets nothing still returns true, with T at the largest float. The return value
    // alone does not tell whether there was a hit.
    EXPECT_EQ(hit.T, std::numeric_limits<float>::max());
}

TEST(Pathfinder, TheNullAreaTakesNoCost) {
    const auto pathfinder = Make<Pathfinder>(Generate(), searchBox, 2048);
    try {
        pathfinder->SetAreaCost(0, 2);
        FAIL();
    } catch (const Velder::ArgumentException& e) {
        // The braces and the zero are literal text in the message, not a placeholder left to fill.
        EXPECT_STREQ(e.what(), "Cannot assign cost to null {0} area");
    }
    // The refused call leaves the pathfinder usable: a valid cost and a query still work on the
    // same object.
    pathfinder->SetAreaCost(255, 3);
    StraightPath path;
    EXPECT_TRUE(pathfinder->TryGetPath(west, east, path));
}

TEST(Pathfinder, FlagsSetToNothingForAnAreaMakeItsPolygonsUnreachable) {
    const Ref<TiledNavMesh> mesh = Generate();
    // The flags are changed on the finished mesh, with no rebuild, before the pathfinder is made.
    // Zero shares no bit with an include mask.
    NavMeshExtension::SetFlags(mesh, [](std::uint8_t) { return std::uint16_t{0}; });
    StraightPath path;
    EXPECT_FALSE(Make<Pathfinder>(mesh, searchBox, 2048)->TryGetPath(west, east, path));
}

TEST(Pathfinder, StartAndEndInOnePolygonGoStraight) {
    const auto pathfinder = Make<Pathfinder>(Generate(), searchBox, 2048);
    StraightPath path;
    ASSERT_TRUE(pathfinder->TryGetPath({-5, 0, -3}, {-5.2f, 0, -3.1f}, path));
    // No corner lies between the two points, so only the start and end vertices remain.
    EXPECT_EQ(path.Count(), 2);
}

} // namespace

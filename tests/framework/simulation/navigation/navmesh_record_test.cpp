/*
 * Checks the binary record of a navigation mesh: its exact sizes, that reading and writing again
 * gives the same bytes, and that damaged input raises an error. Most tests build a small mesh in
 * memory, write it with Bytes, sometimes alter the tile or the bytes, and read it back with
 * Parsed. Counts and indices in a record are treated as claims to be checked against the data that
 * comes with them.
 */
#include "navmesh_test_support.h"

#include "engine/core/exception.h"
#include "framework/data/records/writer_extensions.h"
#include "support/written.h"

#include <cstring>
#include <gmock/gmock.h>

using namespace NavTesting;
using Velder::Make;
using Velder::Ref;

namespace {

Ref<TiledNavMesh> Generated() {
    return NavMeshBuildUtils::CreateNavMesh(FloorWithWall(), {}, {}, nullptr);
}

using Testing::Written;

TEST(NavMeshRecord, AnEmptyMeshIsItsThirtyTwoByteHeader) {
    const auto mesh = Make<TiledNavMesh>(NavVector3{1, 2, 3}, 4, 5, 8, 64);
    const std::vector<std::uint8_t> bytes = Bytes(mesh);
    // The origin takes 12 bytes, the tile width and height 8, the two limits 8 and the tile count
    // 4.
    ASSERT_EQ(bytes.size(), 32u);
    const Ref<TiledNavMesh> back = Parsed(bytes);
    EXPECT_EQ(back->Origin(), (NavVector3{1, 2, 3}));
    EXPECT_EQ(back->TileWidth(), 4);
    EXPECT_EQ(back->TileHeight(), 5);
    EXPECT_EQ(back->MaxTiles(), 8);
    EXPECT_EQ(back->MaxPolys(), 64);
    EXPECT_EQ(back->TileCount(), 0);
}

TEST(NavMeshRecord, ABarePolygonWritesEmptyArraysAndTagsReadBackWithoutRepeats) {
    const std::vector<std::uint8_t> bare =
        Written([](auto& writer) { NavPolySerializer::Instance.Serialize(NavPoly(), writer); });
    // An empty array is still written as a four-byte zero count, so a polygon with no content
    // takes 27 bytes.
    EXPECT_EQ(bare, (std::vector<std::uint8_t>(4 + 4 + 4 + 4 + 4 + 1 + 2 + 4, 0)));

    // Written by hand in the order of the record's fields, so that it can hold "road" twice.
    // Reading keeps the first of each tag and its order.
    const std::vector<std::uint8_t> tagged = Written([](Tessaro::IO::IWriter& writer) {
        writer.Write(std::int32_t{0});
        writer.Write(std::int32_t{0});
        Tessaro::IO::IWriterExtensions::WriteInt32Array(writer, {});
        Tessaro::IO::IWriterExtensions::WriteInt32Array(writer, {});
        writer.Write(std::int32_t{0});
        writer.Write(std::uint8_t{3});
        writer.Write(std::uint16_t{5});
        Tessaro::IO::IWriterExtensions::WriteStringArray(writer, {"road", "road", "ford"});
    });
    auto reader = Testing::ReaderOf(tagged);
    const NavPoly poly = NavPolyParser::Instance.Parse(reader);
    EXPECT_TRUE(poly.Links.empty());
    EXPECT_EQ(poly.Tag.ToArray(), (std::vector<std::string>{"road", "ford"}));
    EXPECT_EQ(poly.Area, 3);
    EXPECT_EQ(poly.Flags, 5);

    NavOffMeshConn connection;
    // These sizes are part of the stored format. A field added or widened would shift everything
    // behind it in existing records.
    EXPECT_EQ(Written([&](auto& writer) { NavOffMeshConnSerializer::Instance.Serialize(connection, writer); }).size(),
              34u);
    EXPECT_EQ(Written([](auto& writer) { NavLinkSerializer::Instance.Serialize(NavLink(), writer); }).size(), 20u);
}

TEST(NavMeshRecord, AGeneratedMeshReadsBackWithEveryPartAsItWas) {
    const Ref<TiledNavMesh> mesh = Generated();
    const std::vector<std::uint8_t> bytes = Bytes(mesh);
    const Ref<TiledNavMesh> back = Parsed(bytes);
    ASSERT_EQ(back->TileCount(), 1);
    const Ref<NavTile> a = mesh->Tiles()[0];
    const Ref<NavTile> b = back->Tiles()[0];
    ASSERT_EQ(a->Polys.size(), b->Polys.size());
    for (std::size_t i = 0; i < a->Polys.size(); ++i) {
        EXPECT_EQ(a->Polys[i].Links, b->Polys[i].Links);
        EXPECT_EQ(a->Polys[i].Neighbours, b->Polys[i].Neighbours);
    }
    EXPECT_EQ(a->BVTree, b->BVTree);
    EXPECT_EQ(a->DetailTris, b->DetailTris);
    EXPECT_EQ(b->PolyCount, static_cast<int>(b->Polys.size()));
    // Comparing the bytes of a second writing also covers the fields that are not compared one by
    // one above.
    EXPECT_EQ(Bytes(back), bytes);
}

TEST(NavMeshRecord, TheTreesNodeCountIsKeptAsStoredAndBoundedOnlyInUse) {
    const Ref<TiledNavMesh> mesh = Generated();
    // The count now claims far more nodes than the tree holds. The search has to stop at the real
    // end of the tree, or it would read past it.
    mesh->Tiles()[0]->BvNodeCount = 100000;
    const Ref<TiledNavMesh> back = Parsed(Bytes(mesh));
    EXPECT_EQ(back->Tiles()[0]->BvNodeCount, 100000);
    StraightPath path;
    EXPECT_TRUE(Make<Pathfinder>(back, searchBox, 2048)->TryGetPath(west, east, path));
}

TEST(NavMeshRecord, ATileInAFarSlotOfAHugeMeshCostsOnlyItself) {
    // Nearly 2^31 slots, one tile near the last: the mesh holds the tile, not a table of every slot before it.
    const auto mesh = Make<TiledNavMesh>(NavVector3{}, 1, 1, 0x7FFFFFFF, 1);
    const Ref<NavTile> tile = Make<NavTile>();
    // The salt matches the one encoded in the reference below, so asking the mesh for the tile's
    // reference gives the same number back.
    tile->Salt = 1;
    tile->Verts = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    NavPoly poly;
    poly.Vertices = {0, 1, 2};
    poly.Neighbours = {0, 0, 0};
    poly.VertexCount = 3;
    poly.Flags = 1;
    tile->Polys.push_back(poly);
    // The slot is 15 below the mesh's limit of 0x7FFFFFFF. A table with an entry for each slot
    // would need billions of bytes.
    const int reference = mesh->IdManager().Encode(1, 0x7FFFFFF0, 0);
    mesh->AddTileAt(tile, reference);

    const std::vector<std::uint8_t> bytes = Bytes(mesh);
    const Ref<TiledNavMesh> back = Parsed(bytes);
    ASSERT_EQ(back->TileCount(), 1);
    EXPECT_EQ(back->GetTileRef(back->Tiles()[0]), reference);
    Ref<NavTile> found;
    // Starting at -1 shows that the lookup really stored the polygon index 0.
    int index = -1;
    EXPECT_TRUE(back->TryGetTileAndPolyByRef(reference, found, index));
    EXPECT_EQ(index, 0);
    // The neighbouring slot is empty, so a well-formed reference to it is reported as not found
    // and does not throw.
    EXPECT_FALSE(back->TryGetTileAndPolyByRef(back->IdManager().Encode(1, 0x7FFFFFEF, 0), found, index));
    EXPECT_EQ(Bytes(back), bytes);
    // This aims a second tile at the slot already in use, under salt 0, and has to be refused.
    EXPECT_THROW(back->AddTileAt(Make<NavTile>(), back->IdManager().Encode(0, 0x7FFFFFF0, 0)), Velder::FormatException);
}

/// Breaks one thing in a generated mesh before it is written.
struct Damage {
    // Shown by SCOPED_TRACE, so a failure names the damage that got through.
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing and work only
    // on the tile they are given.
    void (*apply)(NavTile& tile);
};

TEST(NavMeshRecord, RecordsThatNameWhatIsNotThereAreRefused) {
    // Each entry breaks a single reference or count, so a refusal can be traced to one check. In
    // the tree, a leaf's index names a polygon, while a negative index tells how many nodes to
    // skip.
    const Damage damages[] = {
        {"a polygon vertex past the vertices", [](NavTile& t) { t.Polys[0].Vertices[0] = 100000; }},
        {"a negative polygon vertex", [](NavTile& t) { t.Polys[0].Vertices[1] = -1; }},
        {"more vertices counted than listed", [](NavTile& t) { t.Polys[0].VertexCount = 40; }},
        {"a neighbour past the polygons", [](NavTile& t) { t.Polys[0].Neighbours[0] = 5000; }},
        {"a link to no polygon", [](NavTile& t) { t.Polys[0].Links.push_back({0x7FFF, 0, 255, 0, 0}); }},
        {"a link by a missing edge",
         [](NavTile& t) { t.Polys[0].Links.push_back({t.Polys[0].Links[0].Reference, 9, 255, 0, 0}); }},
        {"a detail mesh past its vertices", [](NavTile& t) { t.DetailMeshes[0].VertexCount = 100000; }},
        {"a detail triangle past its mesh", [](NavTile& t) { t.DetailTris[0].Vertex1 = 300; }},
        {"a tree leaf past the polygons", [](NavTile& t) { t.BVTree.back().Index = 100000; }},
        {"a tree skip past the nodes", [](NavTile& t) { t.BVTree.front().Index = -100000; }},
        {"an off-mesh connection of no polygon",
         [](NavTile& t) { t.OffMeshConnections.push_back({{}, {}, 1, 9999, 1, 0}); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // A new mesh for each case keeps one damage from hiding behind an earlier one.
        const Ref<TiledNavMesh> mesh = Generated();
        // One of the damages copies the reference of the first link, which would be an invalid
        // access if the list were empty.
        ASSERT_FALSE(mesh->Tiles()[0]->Polys[0].Links.empty());
        damage.apply(*mesh->Tiles()[0]);
        EXPECT_THROW(Parsed(Bytes(mesh)), Velder::FormatException);
    }
}

TEST(NavMeshRecord, GarbageCutAndOversizedRecordsGiveErrors) {
    const std::vector<std::uint8_t> bytes = Bytes(Generated());
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{10}, std::size_t{31}, std::size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(Parsed(std::vector(bytes.begin(), bytes.begin() + static_cast<long>(length))), Velder::Exception);
    }

    std::vector<std::uint8_t> garbage(bytes.size());
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : garbage) {
        // A fixed seed gives the same garbage on each run, so a failure can be repeated. The
        // unsigned product wraps at 2^32, and the top byte is used because the low bits of such a
        // generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    EXPECT_THROW(Parsed(garbage), Velder::Exception);

    const auto header = [](int maxTiles, int maxPolys, int tiles) {
        return Written([&](Tessaro::IO::IWriter& writer) {
            for (int i = 0; i < 5; ++i) {
                writer.Write(1.0f);
            }
            writer.Write(std::int32_t{maxTiles});
            writer.Write(std::int32_t{maxPolys});
            writer.Write(std::int32_t{tiles});
        });
    };
    // Two tiles do not fit a mesh that allows one. In the next case the limits alone are at fault:
    // 2^20 tiles and 2^20 polygons need 40 bits, more than a 32-bit reference has.
    EXPECT_THROW(Parsed(header(1, 1, 2)), Velder::FormatException);
    EXPECT_THROW(Parsed(header(1 << 20, 1 << 20, 0)), Velder::FormatException);
    EXPECT_THROW(Parsed(header(0, 4, 0)), Velder::FormatException);
    EXPECT_THROW(Parsed(header(4, 4, 0x7FFFFFFF)), Velder::FormatException);

    // A tile with more polygons than its references can name.
    const Ref<TiledNavMesh> crowded = Generated();
    std::vector<std::uint8_t> oversized = Bytes(crowded);
    const std::int32_t fewer = 1;
    // Offset 24 is the polygon limit, after the origin, the tile size and the tile limit. Lowering
    // it to 1 leaves the tile itself intact but makes its later polygons impossible to refer to.
    std::memcpy(&oversized[24], &fewer, 4);
    EXPECT_THROW(Parsed(oversized), Velder::FormatException);
}

} // namespace

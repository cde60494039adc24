/*
 * Writes a tiled navigation mesh to a binary record and reads it back, with a serializer and a
 * parser for each kind of value. The fields carry no names, so each parser must read them in
 * exactly the order and width its serializer wrote them. Composite coders call the shared
 * instances of the coders for their parts, up to NavMeshSerializer and NavMeshParser, which handle
 * the mesh header and its tiles. When reading, each tile is checked by itself before it joins the
 * mesh, and links between polygons are checked after the last tile. Broken contents found by these
 * checks raise a FormatException, so no half-read mesh is returned.
 */
#include "framework/simulation/navigation/nav_mesh_coders.h"

#include "engine/core/exception.h"
#include "framework/data/binary/reader.h"
#include "framework/data/binary/writer.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/records/writer_extensions.h"

#include <string>

namespace Tessaro::Navigation {

using IO::IReader;
using IO::IWriter;
using Velder::Ref;

namespace {

// Hands the array to the writer extensions and supplies only the coder for one element, so that a
// single Serialize method serves both lone values and lists.
template <class T, class Coder>
void WriteArray(IWriter& writer, const std::vector<T>& items, Coder& coder) {
    IO::IWriterExtensions::WriteArray(writer, items, [&](const T& item, IWriter& w) { coder.Serialize(item, w); });
}

// The counterpart of WriteArray; the element type follows from what the coder's Parse returns, so
// callers do not name it.
template <class Coder>
auto ReadArray(IReader& reader, Coder& coder) {
    return IO::IReaderExtensions::ReadArray(reader, [&](IReader& r) { return coder.Parse(r); });
}

// Gives the checks here one exception type and one prefix. As it never returns, code after a call
// may rely on the condition that was tested.
[[noreturn]] void Refuse(const std::string& what) {
    throw Velder::FormatException("Navigation mesh record: " + what);
}

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
// With size 0 no index passes.
bool Within(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Adds in std::size_t because two large ints could overflow as an int sum. An empty range at the
// very end passes: first 4, count 0, size 4.
bool RangeWithin(int first, int count, std::size_t size) {
    return first >= 0 && count >= 0 && static_cast<std::size_t>(first) + static_cast<std::size_t>(count) <= size;
}

/// Everything a tile names inside itself must be there.
void CheckTile(const NavTile& tile) {
    const std::size_t polys = tile.Polys.size();
    for (const NavPoly& poly : tile.Polys) {
        // VertexCount bounds the loop below, which indexes both lists, so it must be checked
        // against both of them first.
        if (poly.VertexCount < 0 || static_cast<std::size_t>(poly.VertexCount) > poly.Vertices.size() ||
            static_cast<std::size_t>(poly.VertexCount) > poly.Neighbours.size()) {
            Refuse("a polygon counts more vertices than it lists");
        }
        for (int j = 0; j < poly.VertexCount; ++j) {
            if (!Within(poly.Vertices[j], tile.Verts.size())) {
                Refuse("a polygon names vertex " + std::to_string(poly.Vertices[j]) + " of " +
                       std::to_string(tile.Verts.size()));
            }
            // A code of 3 stands for polygon 2 of this tile. Codes with the external bit describe
            // the tile's border and hold no polygon index, so they are not compared with the
            // polygon count.
            const int across = poly.Neighbours[j];
            // A reference below one names no polygon, and the least one would overflow on the way to its index.
            if (across != 0 && (across & NavPoly::externalLink) == 0 && (across < 1 || !Within(across - 1, polys))) {
                Refuse("a polygon borders polygon " + std::to_string(static_cast<std::int64_t>(across) - 1) + " of " +
                       std::to_string(polys));
            }
        }
        for (const NavLink& link : poly.Links) {
            // Edges are numbered like the vertices in use, so a polygon with a VertexCount of 0
            // can have no links.
            if (!Within(link.Edge, static_cast<std::size_t>(poly.VertexCount))) {
                Refuse("a link leaves by edge " + std::to_string(link.Edge));
            }
        }
    }
    for (const NavDetailMeshData& detail : tile.DetailMeshes) {
        // Must come before the triangle loop, which indexes DetailTris from TriangleIndex without
        // a further check.
        if (!RangeWithin(detail.VertexIndex, detail.VertexCount, tile.DetailVerts.size()) ||
            !RangeWithin(detail.TriangleIndex, detail.TriangleCount, tile.DetailTris.size())) {
            Refuse("a detail mesh reaches past its vertices or triangles");
        }
        for (int t = 0; t < detail.TriangleCount; ++t) {
            const NavDetailTriangleData& tri = tile.DetailTris[detail.TriangleIndex + t];
            for (const int v : {tri.Vertex0, tri.Vertex1, tri.Vertex2}) {
                // Triangle corners count from the sub-mesh's own first vertex, so the limit is its
                // VertexCount and not the size of DetailVerts. With VertexIndex 10 and VertexCount
                // 4, corners 0 to 3 are valid and mean vertices 10 to 13.
                if (!Within(v, static_cast<std::size_t>(detail.VertexCount))) {
                    Refuse("a detail triangle names vertex " + std::to_string(v) + " of its " +
                           std::to_string(detail.VertexCount));
                }
            }
        }
    }
    for (const NavOffMeshConn& connection : tile.OffMeshConnections) {
        if (!Within(connection.Poly, polys)) {
            Refuse("an off-mesh connection stands for polygon " + std::to_string(connection.Poly));
        }
    }
    const auto nodes = static_cast<int>(tile.BVTree.size());
    for (int i = 0; i < nodes; ++i) {
        const int index = tile.BVTree[i].Index;
        // A negative index is a skip length and may lead at most to just past the last node. In a
        // tree of 5 nodes, node 2 may hold -3, which lands on 5, the end of the walk, but not -4.
        if (index >= 0 ? !Within(index, polys) : index < -(nodes - i)) {
            Refuse("a tree node points past its tile");
        }
    }
}

/// Links may lead into any tile, so they are checked once all tiles are in.
void CheckLinks(const TiledNavMesh& mesh) {
    for (const Ref<NavTile>& tile : mesh.Tiles()) {
        for (const NavPoly& poly : tile->Polys) {
            for (const NavLink& link : poly.Links) {
                Ref<NavTile> target;
                int index = 0;
                if (!mesh.TryGetTileAndPolyByRef(link.Reference, target, index)) {
                    Refuse("a link leads to reference " + std::to_string(link.Reference) + ", which names no polygon");
                }
            }
        }
    }
}

} // namespace

// One shared object for each coder, defined here once. Code in this namespace reaches the coders
// through these, so a new coder needs its definition in this list as well.
NavVector3Serializer NavVector3Serializer::Instance;
NavVector3Parser NavVector3Parser::Instance;
NavVector2iSerializer NavVector2iSerializer::Instance;
NavVector2iParser NavVector2iParser::Instance;
NavBBox3Serializer NavBBox3Serializer::Instance;
NavBBox3Parser NavBBox3Parser::Instance;
NavPolyVertexSerializer NavPolyVertexSerializer::Instance;
NavPolyVertexParser NavPolyVertexParser::Instance;
NavPolyBoundsSerializer NavPolyBoundsSerializer::Instance;
NavPolyBoundsParser NavPolyBoundsParser::Instance;
NavBVTreeNodeSerializer NavBVTreeNodeSerializer::Instance;
NavBVTreeNodeParser NavBVTreeNodeParser::Instance;
NavDetailMeshDataSerializer NavDetailMeshDataSerializer::Instance;
NavDetailMeshDataParser NavDetailMeshDataParser::Instance;
NavDetailTriangleDataSerializer NavDetailTriangleDataSerializer::Instance;
NavDetailTriangleDataParser NavDetailTriangleDataParser::Instance;
NavLinkSerializer NavLinkSerializer::Instance;
NavLinkParser NavLinkParser::Instance;
NavOffMeshConnSerializer NavOffMeshConnSerializer::Instance;
NavOffMeshConnParser NavOffMeshConnParser::Instance;
NavTagSerializer NavTagSerializer::Instance;
NavTagParser NavTagParser::Instance;
NavPolySerializer NavPolySerializer::Instance;
NavPolyParser NavPolyParser::Instance;
NavMeshSerializer NavMeshSerializer::Instance;
NavMeshParser NavMeshParser::Instance;

void NavVector3Serializer::Serialize(const NavVector3& value, IWriter& writer) {
    writer.Write(value.X);
    writer.Write(value.Y);
    writer.Write(value.Z);
}

NavVector3 NavVector3Parser::Parse(IReader& reader) {
    // Reading in separate statements fixes the order. As arguments of one function call the reads
    // could run in any order and swap the coordinates.
    NavVector3 value;
    value.X = reader.ReadSingle();
    value.Y = reader.ReadSingle();
    value.Z = reader.ReadSingle();
    return value;
}

void NavVector2iSerializer::Serialize(const NavVector2i& value, IWriter& writer) {
    // The overload of Write follows the argument's type, so the cast pins the stored width to the
    // 32 bits that ReadInt32 expects, whatever the width of int.
    writer.Write(static_cast<std::int32_t>(value.X));
    writer.Write(static_cast<std::int32_t>(value.Y));
}

NavVector2i NavVector2iParser::Parse(IReader& reader) {
    NavVector2i value;
    value.X = reader.ReadInt32();
    value.Y = reader.ReadInt32();
    return value;
}

// The lower corner comes first. Swapping the two would still read without an error but turn the
// box inside out.
void NavBBox3Serializer::Serialize(const NavBBox3& value, IWriter& writer) {
    NavVector3Serializer::Instance.Serialize(value.Min, writer);
    NavVector3Serializer::Instance.Serialize(value.Max, writer);
}

NavBBox3 NavBBox3Parser::Parse(IReader& reader) {
    NavBBox3 value;
    value.Min = NavVector3Parser::Instance.Parse(reader);
    value.Max = NavVector3Parser::Instance.Parse(reader);
    return value;
}

void NavPolyVertexSerializer::Serialize(const NavPolyVertex& value, IWriter& writer) {
    writer.Write(static_cast<std::int32_t>(value.X));
    writer.Write(static_cast<std::int32_t>(value.Y));
    writer.Write(static_cast<std::int32_t>(value.Z));
}

NavPolyVertex NavPolyVertexParser::Parse(IReader& reader) {
    NavPolyVertex value;
    value.X = reader.ReadInt32();
    value.Y = reader.ReadInt32();
    value.Z = reader.ReadInt32();
    return value;
}

void NavPolyBoundsSerializer::Serialize(const NavPolyBounds& value, IWriter& writer) {
    NavPolyVertexSerializer::Instance.Serialize(value.Min, writer);
    NavPolyVertexSerializer::Instance.Serialize(value.Max, writer);
}

NavPolyBounds NavPolyBoundsParser::Parse(IReader& reader) {
    NavPolyBounds value;
    value.Min = NavPolyVertexParser::Instance.Parse(reader);
    value.Max = NavPolyVertexParser::Instance.Parse(reader);
    return value;
}

void NavBVTreeNodeSerializer::Serialize(const NavBVTreeNode& value, IWriter& writer) {
    NavPolyBoundsSerializer::Instance.Serialize(value.Bounds, writer);
    // The sign must survive, as it tells leaves from inner nodes.
    writer.Write(static_cast<std::int32_t>(value.Index));
}

NavBVTreeNode NavBVTreeNodeParser::Parse(IReader& reader) {
    NavBVTreeNode value;
    value.Bounds = NavPolyBoundsParser::Instance.Parse(reader);
    value.Index = reader.ReadInt32();
    return value;
}

void NavDetailMeshDataSerializer::Serialize(const NavDetailMeshData& value, IWriter& writer) {
    // A braced list keeps its order, so this line is the field order of the record; the parser has
    // to assign its fields in the same sequence.
    for (const int part : {value.VertexIndex, value.VertexCount, value.TriangleIndex, value.TriangleCount}) {
        writer.Write(static_cast<std::int32_t>(part));
    }
}

NavDetailMeshData NavDetailMeshDataParser::Parse(IReader& reader) {
    NavDetailMeshData value;
    value.VertexIndex = reader.ReadInt32();
    value.VertexCount = reader.ReadInt32();
    value.TriangleIndex = reader.ReadInt32();
    value.TriangleCount = reader.ReadInt32();
    return value;
}

void NavDetailTriangleDataSerializer::Serialize(const NavDetailTriangleData& value, IWriter& writer) {
    // Flags follows the three corners and is stored as a full 32-bit number like them.
    for (const int part : {value.Vertex0, value.Vertex1, value.Vertex2, value.Flags}) {
        writer.Write(static_cast<std::int32_t>(part));
    }
}

NavDetailTriangleData NavDetailTriangleDataParser::Parse(IReader& reader) {
    NavDetailTriangleData value;
    value.Vertex0 = reader.ReadInt32();
    value.Vertex1 = reader.ReadInt32();
    value.Vertex2 = reader.ReadInt32();
    value.Flags = reader.ReadInt32();
    return value;
}

void NavLinkSerializer::Serialize(const NavLink& value, IWriter& writer) {
    // Reference is stored in its packed form. Its bit layout depends on the mesh's limits for
    // tiles and polygons, which the mesh header holds, so changing those limits in a record would
    // change what each link means.
    for (const int part : {value.Reference, value.Edge, value.Side, value.BMin, value.BMax}) {
        writer.Write(static_cast<std::int32_t>(part));
    }
}

NavLink NavLinkParser::Parse(IReader& reader) {
    NavLink value;
    value.Reference = reader.ReadInt32();
    value.Edge = reader.ReadInt32();
    value.Side = reader.ReadInt32();
    value.BMin = reader.ReadInt32();
    value.BMax = reader.ReadInt32();
    return value;
}

void NavOffMeshConnSerializer::Serialize(const NavOffMeshConn& value, IWriter& writer) {
    NavVector3Serializer::Instance.Serialize(value.Start, writer);
    NavVector3Serializer::Instance.Serialize(value.End, writer);
    writer.Write(value.Radius);
    writer.Write(static_cast<std::int32_t>(value.Poly));
    // Flags and Side are bytes in the struct and pick the byte overload, to match ReadByte. Side
    // of a NavLink is an int and takes 32 bits instead.
    writer.Write(value.Flags);
    writer.Write(value.Side);
}

NavOffMeshConn NavOffMeshConnParser::Parse(IReader& reader) {
    NavOffMeshConn value;
    value.Start = NavVector3Parser::Instance.Parse(reader);
    value.End = NavVector3Parser::Instance.Parse(reader);
    value.Radius = reader.ReadSingle();
    value.Poly = reader.ReadInt32();
    value.Flags = reader.ReadByte();
    value.Side = reader.ReadByte();
    return value;
}

// A tag set is stored as a plain array of strings, in the order ToArray gives.
void NavTagSerializer::Serialize(const Utils::TagSet& value, IWriter& writer) {
    IO::IWriterExtensions::WriteStringArray(writer, value.ToArray());
}

Utils::TagSet NavTagParser::Parse(IReader& reader) {
    Utils::TagSet tags;
    // Fills a new set from the whole array, so an empty array leaves it without tags.
    tags.Add(IO::IReaderExtensions::ReadStringArray(reader));
    return tags;
}

// Cost is left out, so a polygon that has been read back starts with 0 again. Both index lists are
// written in full, including entries past VertexCount, which is why the count needs a field of its
// own.
void NavPolySerializer::Serialize(const NavPoly& value, IWriter& writer) {
    writer.Write(static_cast<std::int32_t>(value.PolyType));
    WriteArray(writer, value.Links, NavLinkSerializer::Instance);
    IO::IWriterExtensions::WriteInt32Array(writer, value.Vertices);
    IO::IWriterExtensions::WriteInt32Array(writer, value.Neighbours);
    writer.Write(static_cast<std::int32_t>(value.VertexCount));
    writer.Write(value.Area);
    writer.Write(value.Flags);
    NavTagSerializer::Instance.Serialize(value.Tag, writer);
}

NavPoly NavPolyParser::Parse(IReader& reader) {
    NavPoly value;
    // The enum has a fixed 32-bit underlying type, so the conversion is defined for each number
    // that can be read.
    value.PolyType = static_cast<NavPolyType>(reader.ReadInt32());
    value.Links = ReadArray(reader, NavLinkParser::Instance);
    value.Vertices = IO::IReaderExtensions::ReadInt32Array(reader);
    value.Neighbours = IO::IReaderExtensions::ReadInt32Array(reader);
    // Comes after the two lists it refers to and is taken as read here; CheckTile later compares
    // it with their sizes.
    value.VertexCount = reader.ReadInt32();
    value.Area = reader.ReadByte();
    // Area takes one byte but Flags two, so the reads differ as the field types do.
    value.Flags = reader.ReadUInt16();
    value.Tag = NavTagParser::Instance.Parse(reader);
    return value;
}

// The mesh must not be null. Its limits are written ahead of the tiles because the parser needs
// them to build the mesh, and with it the reference layout, before it can place the first tile.
void NavMeshSerializer::Serialize(const Ref<TiledNavMesh>& value, IWriter& writer) {
    NavVector3Serializer::Instance.Serialize(value->Origin(), writer);
    writer.Write(value->TileWidth());
    writer.Write(value->TileHeight());
    writer.Write(static_cast<std::int32_t>(value->MaxTiles()));
    writer.Write(static_cast<std::int32_t>(value->MaxPolys()));
    // Taken once, so that the count and the tiles written after it agree. They come in slot order,
    // which does not depend on the order in which they were added.
    const std::vector<Ref<NavTile>> tiles = value->Tiles();
    writer.Write(static_cast<std::int32_t>(tiles.size()));
    for (const Ref<NavTile>& tile : tiles) {
        // The reference goes before the tile's contents because it also carries the slot, which
        // the tile itself does not know.
        writer.Write(static_cast<std::int32_t>(value->GetTileRef(tile)));
        SerializeTile(tile, writer);
    }
}

// PolyCount and OffMeshConnectionCount are not written, since the parser derives them from the
// lists. Salt is written although the reference holds it too: AddTileAt encodes the tile's salt
// again and refuses the pair if they disagree.
void NavMeshSerializer::SerializeTile(const Ref<NavTile>& value, IWriter& writer) {
    NavVector2iSerializer::Instance.Serialize(value->Location, writer);
    writer.Write(static_cast<std::int32_t>(value->Layer));
    writer.Write(static_cast<std::int32_t>(value->Salt));
    NavBBox3Serializer::Instance.Serialize(value->Bounds, writer);
    WriteArray(writer, value->Polys, NavPolySerializer::Instance);
    WriteArray(writer, value->Verts, NavVector3Serializer::Instance);
    WriteArray(writer, value->DetailMeshes, NavDetailMeshDataSerializer::Instance);
    WriteArray(writer, value->DetailVerts, NavVector3Serializer::Instance);
    WriteArray(writer, value->DetailTris, NavDetailTriangleDataSerializer::Instance);
    WriteArray(writer, value->OffMeshConnections, NavOffMeshConnSerializer::Instance);
    WriteArray(writer, value->BVTree, NavBVTreeNodeSerializer::Instance);
    writer.Write(value->BvQuantFactor);
    writer.Write(static_cast<std::int32_t>(value->BvNodeCount));
    writer.Write(value->WalkableClimb);
}

// Reads the header, builds an empty mesh with its limits, and then reads and adds one tile at a
// time. The mesh is returned only once its links have been checked as well.
Ref<TiledNavMesh> NavMeshParser::Parse(IReader& reader) {
    const NavVector3 origin = NavVector3Parser::Instance.Parse(reader);
    const float tileWidth = reader.ReadSingle();
    const float tileHeight = reader.ReadSingle();
    const int maxTiles = reader.ReadInt32();
    const int maxPolys = reader.ReadInt32();
    Ref<TiledNavMesh> mesh;
    // The constructor reports limits it cannot use with an ArgumentException. Here they come from
    // the record, so they are reported like other broken contents.
    try {
        mesh = Velder::Make<TiledNavMesh>(origin, tileWidth, tileHeight, maxTiles, maxPolys);
    } catch (const Velder::ArgumentException& e) {
        Refuse(e.what());
    }
    const int count = IO::IReaderExtensions::ReadCount(reader);
    // More tiles than slots could never all be placed, so the record is refused before any of them
    // is read. The constructor has already made sure that maxTiles is positive.
    if (count > maxTiles) {
        Refuse(std::to_string(count) + " tiles where " + std::to_string(maxTiles) + " fit");
    }
    for (int i = 0; i < count; ++i) {
        const int reference = reader.ReadInt32();
        // ParseTile consumes the rest of the tile's record, and AddTileAt then checks that the
        // reference names a free slot and matches the salt just read. The order of the arguments
        // does not matter, as the reference has been read already.
        mesh->AddTileAt(ParseTile(mesh->IdManager(), reference, reader), reference);
    }
    CheckLinks(*mesh);
    return mesh;
}

// Reads the fields in the order SerializeTile writes them and checks the tile on its own. Whether
// it fits into the mesh is left to AddTileAt.
Ref<NavTile> NavMeshParser::ParseTile(const NavPolyIdManager& manager, int refId, IReader& reader) {
    int salt = 0;
    int tileIndex = 0;
    int polyIndex = 0;
    manager.Decode(refId, salt, tileIndex, polyIndex);
    auto tile = Velder::Make<NavTile>();
    tile->Location = NavVector2iParser::Instance.Parse(reader);
    tile->Layer = reader.ReadInt32();
    tile->Salt = reader.ReadInt32();
    tile->Bounds = NavBBox3Parser::Instance.Parse(reader);
    tile->Polys = ReadArray(reader, NavPolyParser::Instance);
    // Derived from the list, so the count cannot disagree with the polygons read; the off-mesh
    // count below is set in the same way.
    tile->PolyCount = static_cast<int>(tile->Polys.size());
    tile->Verts = ReadArray(reader, NavVector3Parser::Instance);
    tile->DetailMeshes = ReadArray(reader, NavDetailMeshDataParser::Instance);
    tile->DetailVerts = ReadArray(reader, NavVector3Parser::Instance);
    tile->DetailTris = ReadArray(reader, NavDetailTriangleDataParser::Instance);
    tile->OffMeshConnections = ReadArray(reader, NavOffMeshConnParser::Instance);
    tile->OffMeshConnectionCount = static_cast<int>(tile->OffMeshConnections.size());
    tile->BVTree = ReadArray(reader, NavBVTreeNodeParser::Instance);
    tile->BvQuantFactor = reader.ReadSingle();
    tile->BvNodeCount = reader.ReadInt32();
    tile->WalkableClimb = reader.ReadSingle();
    // With 12 polygon bits at most 4096 polygons can be named. This bound is rounded up to a power
    // of two: with a limit of 3000, a tile of 3500 passes here and is refused by AddTileAt.
    if (static_cast<int>(tile->Polys.size()) > (1 << manager.PolyBits())) {
        Refuse("a tile holds more polygons than its references can name");
    }
    // Has to wait until all lists are in: polygons are read before the vertices they index, and
    // detail meshes before their vertices and triangles.
    CheckTile(*tile);
    return tile;
}

} // namespace Tessaro::Navigation

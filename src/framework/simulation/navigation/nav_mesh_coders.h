/*
 * Declares the writer and parser halves of the mesh record, in matching pairs that run from plain
 * vectors up to the whole tiled mesh. A writer pushes one value into an IO::IWriter, and its
 * parser rebuilds the value from an IO::IReader. The two halves have to agree on the order and
 * width of what they exchange, so a change to one needs the same change in the other. The classes
 * declare no data apart from a shared static object, so nothing carries over from one call to the
 * next in the coder itself.
 */
#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"
#include "framework/simulation/navigation/nav_mesh.h"

namespace Tessaro::Navigation {

/// The binary record of a tiled navigation mesh, tile by tile, with every link, count and reference as the mesh holds
/// it, so that a mesh read back answers queries as the one written did. A polygon's extra cost is not stored.
/// Reading refuses indices and references that point outside their arrays.

class NavVector3Serializer final : public IO::IWriteSerializer<NavVector3> {
public:
    // This only declares the object. It is not inline, so exactly one source file has to define
    // it; the same holds for the other coders here.
    static NavVector3Serializer Instance;
    void Serialize(const NavVector3& value, IO::IWriter& writer) override;
};

class NavVector3Parser final : public IO::IReadParser<NavVector3> {
public:
    static NavVector3Parser Instance;
    NavVector3 Parse(IO::IReader& reader) override;
};

class NavVector2iSerializer final : public IO::IWriteSerializer<NavVector2i> {
public:
    static NavVector2iSerializer Instance;
    void Serialize(const NavVector2i& value, IO::IWriter& writer) override;
};

class NavVector2iParser final : public IO::IReadParser<NavVector2i> {
public:
    static NavVector2iParser Instance;
    NavVector2i Parse(IO::IReader& reader) override;
};

// The query takes the Min of a tile's bounds as the origin of its bounding tree grid, so swapping
// or shifting the corners would displace every box test in that tile.
class NavBBox3Serializer final : public IO::IWriteSerializer<NavBBox3> {
public:
    static NavBBox3Serializer Instance;
    void Serialize(const NavBBox3& value, IO::IWriter& writer) override;
};

class NavBBox3Parser final : public IO::IReadParser<NavBBox3> {
public:
    static NavBBox3Parser Instance;
    NavBBox3 Parse(IO::IReader& reader) override;
};

// As used in the bounding tree, these are whole grid steps from the tile's minimum corner, not
// world units, and mean something only together with that tile's bounds and quantisation factor.
class NavPolyVertexSerializer final : public IO::IWriteSerializer<NavPolyVertex> {
public:
    static NavPolyVertexSerializer Instance;
    void Serialize(const NavPolyVertex& value, IO::IWriter& writer) override;
};

class NavPolyVertexParser final : public IO::IReadParser<NavPolyVertex> {
public:
    static NavPolyVertexParser Instance;
    NavPolyVertex Parse(IO::IReader& reader) override;
};

class NavPolyBoundsSerializer final : public IO::IWriteSerializer<NavPolyBounds> {
public:
    static NavPolyBoundsSerializer Instance;
    void Serialize(const NavPolyBounds& value, IO::IWriter& writer) override;
};

class NavPolyBoundsParser final : public IO::IReadParser<NavPolyBounds> {
public:
    static NavPolyBoundsParser Instance;
    NavPolyBounds Parse(IO::IReader& reader) override;
};

// The sign of a node's Index has to survive the round trip: zero or more names a polygon, while a
// negative value tells the query how many nodes to step over.
class NavBVTreeNodeSerializer final : public IO::IWriteSerializer<NavBVTreeNode> {
public:
    static NavBVTreeNodeSerializer Instance;
    void Serialize(const NavBVTreeNode& value, IO::IWriter& writer) override;
};

class NavBVTreeNodeParser final : public IO::IReadParser<NavBVTreeNode> {
public:
    static NavBVTreeNodeParser Instance;
    NavBVTreeNode Parse(IO::IReader& reader) override;
};

// The vertex and triangle starts are offsets into the tile's shared detail arrays, and the query
// matches detail meshes to polygons by position, so the order of both arrays matters.
class NavDetailMeshDataSerializer final : public IO::IWriteSerializer<NavDetailMeshData> {
public:
    static NavDetailMeshDataSerializer Instance;
    void Serialize(const NavDetailMeshData& value, IO::IWriter& writer) override;
};

class NavDetailMeshDataParser final : public IO::IReadParser<NavDetailMeshData> {
public:
    static NavDetailMeshDataParser Instance;
    NavDetailMeshData Parse(IO::IReader& reader) override;
};

// The three vertex numbers count from the VertexIndex of the owning detail mesh, so a triangle on
// its own does not show whether they are in range.
class NavDetailTriangleDataSerializer final : public IO::IWriteSerializer<NavDetailTriangleData> {
public:
    static NavDetailTriangleDataSerializer Instance;
    void Serialize(const NavDetailTriangleData& value, IO::IWriter& writer) override;
};

class NavDetailTriangleDataParser final : public IO::IReadParser<NavDetailTriangleData> {
public:
    static NavDetailTriangleDataParser Instance;
    NavDetailTriangleData Parse(IO::IReader& reader) override;
};

// Edge counts the corners of the owning polygon, and Reference is a packed tile and polygon number
// that makes sense only with the mesh that packs it.
class NavLinkSerializer final : public IO::IWriteSerializer<NavLink> {
public:
    static NavLinkSerializer Instance;
    void Serialize(const NavLink& value, IO::IWriter& writer) override;
};

class NavLinkParser final : public IO::IReadParser<NavLink> {
public:
    static NavLinkParser Instance;
    NavLink Parse(IO::IReader& reader) override;
};

class NavOffMeshConnSerializer final : public IO::IWriteSerializer<NavOffMeshConn> {
public:
    static NavOffMeshConnSerializer Instance;
    void Serialize(const NavOffMeshConn& value, IO::IWriter& writer) override;
};

class NavOffMeshConnParser final : public IO::IReadParser<NavOffMeshConn> {
public:
    static NavOffMeshConnParser Instance;
    NavOffMeshConn Parse(IO::IReader& reader) override;
};

// This pair handles a type from the Utils namespace, so a change to TagSet has to be followed here
// too.
class NavTagSerializer final : public IO::IWriteSerializer<Utils::TagSet> {
public:
    static NavTagSerializer Instance;
    void Serialize(const Utils::TagSet& value, IO::IWriter& writer) override;
};

class NavTagParser final : public IO::IReadParser<Utils::TagSet> {
public:
    static NavTagParser Instance;
    Utils::TagSet Parse(IO::IReader& reader) override;
};

// NavQueryFilter::GetCost adds the polygon's extra cost, so a caller that relies on it has to set
// it again after reading a mesh back.
class NavPolySerializer final : public IO::IWriteSerializer<NavPoly> {
public:
    static NavPolySerializer Instance;
    void Serialize(const NavPoly& value, IO::IWriter& writer) override;
};

class NavPolyParser final : public IO::IReadParser<NavPoly> {
public:
    static NavPolyParser Instance;
    NavPoly Parse(IO::IReader& reader) override;
};

class NavMeshSerializer final : public IO::IWriteSerializer<Velder::Ref<TiledNavMesh>> {
public:
    static NavMeshSerializer Instance;
    void Serialize(const Velder::Ref<TiledNavMesh>& value, IO::IWriter& writer) override;
    // Not part of the writer interface, so it is reachable only through the concrete class. It
    // takes no reference id, whereas ParseTile expects its caller to supply one.
    void SerializeTile(const Velder::Ref<NavTile>& value, IO::IWriter& writer);
};

class NavMeshParser final : public IO::IReadParser<Velder::Ref<TiledNavMesh>> {
public:
    static NavMeshParser Instance;
    /// Raises `FormatException` for a record whose indices, references or sizes do not fit, and the reader's own
    /// errors for one cut short.
    Velder::Ref<TiledNavMesh> Parse(IO::IReader& reader) override;
    /// One tile as `refId` names it in the mesh whose references `manager` packs.
    Velder::Ref<NavTile> ParseTile(const NavPolyIdManager& manager, int refId, IO::IReader& reader);
};

} // namespace Tessaro::Navigation

/*
 * Keeps the tiles of a navigation mesh in numbered slots and names them and their polygons by
 * packed 32-bit references. NavPolyIdManager fixes the bit layout from the mesh's limits, and
 * TiledNavMesh uses it both to build references and to resolve them. AddTileAt admits a tile only
 * when its reference, size and place fit, and lookups later compare the salt and the polygon index
 * with the tile in the slot.
 */
#include "framework/simulation/navigation/nav_mesh.h"

#include "engine/core/exception.h"

#include <bit>
#include <string>

namespace Tessaro::Navigation {

namespace {

// The power of two at or above the count gives the bits for indices 0 to count - 1: 5 rounds up to
// 8, whose bit width of 4 less 1 is 3. A count of 1 needs 0 bits.
int BitsFor(int count) {
    return std::bit_width(std::bit_ceil(static_cast<unsigned>(count))) - 1;
}

} // namespace

NavPolyIdManager::NavPolyIdManager(int maxTiles, int maxPolys) {
    if (maxTiles <= 0 || maxPolys <= 0) {
        throw Velder::ArgumentException("A navigation mesh needs room for at least one tile and one polygon");
    }
    _tileBits = BitsFor(maxTiles);
    _polyBits = BitsFor(maxPolys);
    // With 1024 tiles (10 bits) and 4096 polygons (12 bits), 10 bits are left for the salt. The
    // cap of 31 matters for one tile of one polygon, where a shift by 32 in the masks would be
    // undefined.
    _saltBits = std::min(31, 32 - _tileBits - _polyBits);
    if (_saltBits < 1) {
        throw Velder::ArgumentException("A navigation mesh of " + std::to_string(maxTiles) + " tiles of " +
                                        std::to_string(maxPolys) + " polygons leaves its references no room");
    }
}

// Only the salt is cut to its bits; the indices must already fit, or they spill into the field
// above. With 10 tile bits and 12 polygon bits, salt 1, tile 2, polygon 3 give 4194304 + 8192 + 3
// = 4202499.
int NavPolyIdManager::Encode(int salt, int tileIndex, int polyIndex) const {
    const std::uint32_t saltMask = (1u << _saltBits) - 1;
    const std::uint32_t packed = ((static_cast<std::uint32_t>(salt) & saltMask) << (_polyBits + _tileBits)) |
                                 (static_cast<std::uint32_t>(tileIndex) << _polyBits) |
                                 static_cast<std::uint32_t>(polyIndex);
    return static_cast<int>(packed);
}

void NavPolyIdManager::Decode(int reference, int& salt, int& tileIndex, int& polyIndex) const {
    const auto packed = static_cast<std::uint32_t>(reference);
    salt = static_cast<int>((packed >> (_polyBits + _tileBits)) & ((1u << _saltBits) - 1));
    tileIndex = static_cast<int>((packed >> _polyBits) & ((1u << _tileBits) - 1));
    polyIndex = static_cast<int>(packed & ((1u << _polyBits) - 1));
}

TiledNavMesh::TiledNavMesh(const NavVector3& origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys)
    : _origin(origin),
      _tileWidth(tileWidth),
      _tileHeight(tileHeight),
      _maxTiles(maxTiles),
      _maxPolys(maxPolys),
      _ids(maxTiles, maxPolys) {}

std::vector<Velder::Ref<NavTile>> TiledNavMesh::Tiles() const {
    std::vector<Velder::Ref<NavTile>> tiles;
    for (const auto& [index, tile] : _slots) {
        tiles.push_back(tile);
    }
    return tiles;
}

int TiledNavMesh::TileCount() const {
    return static_cast<int>(_slots.size());
}

int TiledNavMesh::GetTileRef(const Velder::Ref<NavTile>& tile) const {
    for (const auto& [index, slotTile] : _slots) {
        if (slotTile == tile) {
            return _ids.Encode(tile->Salt, index, 0);
        }
    }
    return 0;
}

void TiledNavMesh::AddTileAt(const Velder::Ref<NavTile>& tile, int reference) {
    int salt = 0;
    int tileIndex = 0;
    int polyIndex = 0;
    _ids.Decode(reference, salt, tileIndex, polyIndex);
    // The bit fields are rounded up to powers of two, so they can hold slots that do not exist: a
    // limit of 5 tiles has 3 bits, which also decode to 5, 6 and 7.
    if (tileIndex >= _maxTiles || polyIndex != 0) {
        throw Velder::FormatException("Tile reference " + std::to_string(reference) + " names no tile slot");
    }
    if (_ids.Encode(tile->Salt, tileIndex, 0) != reference) {
        throw Velder::FormatException("Tile reference " + std::to_string(reference) + " does not match its tile");
    }
    if (static_cast<int>(tile->Polys.size()) > _maxPolys) {
        throw Velder::FormatException("A tile holds " + std::to_string(tile->Polys.size()) + " polygons, more than " +
                                      std::to_string(_maxPolys));
    }
    if (_slots.contains(tileIndex)) {
        throw Velder::FormatException("Two tiles share slot " + std::to_string(tileIndex));
    }
    for (const auto& [index, other] : _slots) {
        if (other->Location == tile->Location && other->Layer == tile->Layer) {
            throw Velder::FormatException("Two tiles share one place");
        }
    }
    // Reached only after all checks have passed, so a refused tile leaves the mesh unchanged.
    _slots.emplace(tileIndex, tile);
}

bool TiledNavMesh::TryGetTileAndPolyByRef(int reference, Velder::Ref<NavTile>& tile, int& polyIndex) const {
    int salt = 0;
    int tileIndex = 0;
    _ids.Decode(reference, salt, tileIndex, polyIndex);
    const auto slot = _slots.find(tileIndex);
    // Reference 0 means no polygon and is refused even if slot 0 is filled.
    if (reference == 0 || slot == _slots.end()) {
        return false;
    }
    const Velder::Ref<NavTile>& found = slot->second;
    if (found->Salt != salt || polyIndex >= static_cast<int>(found->Polys.size())) {
        return false;
    }
    // On failure `tile` keeps its earlier value, while `polyIndex` has already been overwritten by
    // Decode.
    tile = found;
    return true;
}

int TiledNavMesh::PolyRef(const Velder::Ref<NavTile>& tile, int polyIndex) const {
    // The tile reference has zeros in its polygon bits, so the index can be merged in with an or.
    // The tile must be in this mesh and the index must fit those bits.
    return GetTileRef(tile) | polyIndex;
}

} // namespace Tessaro::Navigation

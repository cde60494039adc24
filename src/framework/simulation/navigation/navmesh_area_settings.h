#pragma once

#include "framework/collections/tags/tag_set.h"
#include "framework/data/records/read_parser.h"
#include "framework/data/records/write_serializer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tessaro::Navigation {

/// Names for the areas and flags of a navigation mesh, from pairs of an area name and a flag name. Each new area name
/// gets the next area id from 1, each new flag name the next bit from 2; the default walkable area 255 carries flag 1.
class NavmeshAreaSettings final : public Velder::Object {
public:
    static constexpr std::uint8_t BaseArea = 0;
    static constexpr std::uint16_t DefaultFlag = 1;
    static constexpr std::uint16_t BaseFlag = 2;

    /// The pairs, one area name and one flag name at each index.
    std::vector<std::string> MapAreas;
    std::vector<std::string> MapFlags;

    /// Raises `InvalidOperationException` past 254 areas or 15 flags, and `OutOfRangeException` for an area name
    /// without its flag name.
    void InitData();
    /// Unknown names and ids raise `KeyNotFoundException`.
    std::uint8_t ExportArea(const std::string& name) const;
    std::uint16_t ExportFlags(std::uint8_t area) const;
    std::uint16_t GetFlagsForArea(const std::string& name) const;
    std::uint16_t GetDefaultFlag() const { return DefaultFlag; }

    void Serialize(IO::IWriter& writer) const;
    void Deserialize(IO::IReader& reader);

private:
    std::uint8_t NextArea();
    std::uint16_t NextFlag();

    Utils::TagSet _areas;
    std::vector<std::string> _flags;
    std::map<std::string, std::uint8_t> _uniqueAreas;
    std::map<std::string, std::uint16_t> _uniqueFlags;
    std::map<std::string, std::uint16_t> _areaNamesToFlagsMap;
    std::map<std::uint8_t, std::uint16_t> _areaObjToFlagsMap;
    std::uint8_t _lastAreaAdd = 1;
    std::uint8_t _lastFlagShift = 0;
};

class NavmeshAreaSettingsSerializer final : public IO::IWriteSerializer<Velder::Ref<NavmeshAreaSettings>> {
public:
    static NavmeshAreaSettingsSerializer Instance;
    void Serialize(const Velder::Ref<NavmeshAreaSettings>& value, IO::IWriter& writer) override;
};

class NavmeshAreaSettingsParser final : public IO::IReadParser<Velder::Ref<NavmeshAreaSettings>> {
public:
    static NavmeshAreaSettingsParser Instance;
    Velder::Ref<NavmeshAreaSettings> Parse(IO::IReader& reader) override;
};

} // namespace Tessaro::Navigation

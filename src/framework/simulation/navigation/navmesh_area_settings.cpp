/*
 * Turns two parallel lists of names into numeric area ids and flag bits, and answers lookups from
 * the result. InitData rebuilds the maps from MapAreas and MapFlags, and the lookups read only
 * those maps, so a change to the lists shows after the next InitData. Deserialize makes that call
 * itself; a caller that fills the lists by hand must make it. Only the two lists are written out,
 * so ids and bits are derived again from their order.
 */
#include "framework/simulation/navigation/navmesh_area_settings.h"

#include "engine/core/exception.h"
#include "framework/data/records/reader_extensions.h"
#include "framework/data/records/writer_extensions.h"

namespace Tessaro::Navigation {

// Numbers follow first appearance, so a new name put in the middle renumbers the later ones. A
// repeated area gathers the bits of its pairs: water/swim, water/walk and road/walk give swim 2
// and walk 4, then water id 1 with flags 2 | 4 = 6, and road id 2 with flags 4. Flag names beyond
// the last area are ignored.
void NavmeshAreaSettings::InitData() {
    _lastAreaAdd = 1;
    _lastFlagShift = 0;
    _uniqueAreas.clear();
    _uniqueFlags.clear();
    _areaNamesToFlagsMap.clear();
    _areaObjToFlagsMap.clear();
    for (std::size_t i = 0; i < MapAreas.size(); ++i) {
        const std::string& area = MapAreas[i];
        if (!_uniqueAreas.contains(area)) {
            const std::uint8_t id = NextArea();
            _uniqueAreas[area] = id;
            _areaNamesToFlagsMap[area] = 0;
            _areaObjToFlagsMap[id] = 0;
        }
        if (i >= MapFlags.size()) {
            throw Velder::OutOfRangeException("Area " + area + " has no flag name");
        }
        const std::string& flag = MapFlags[i];
        if (!_uniqueFlags.contains(flag)) {
            _uniqueFlags[flag] = NextFlag();
        }
        _areaNamesToFlagsMap[area] |= _uniqueFlags[flag];
        _areaObjToFlagsMap[_uniqueAreas[area]] |= _uniqueFlags[flag];
    }
}

std::uint8_t NavmeshAreaSettings::NextArea() {
    const std::uint8_t id = _lastAreaAdd++;
    // 255 is refused because ExportFlags answers it with DefaultFlag before it looks at the map.
    if (id == 255) {
        throw Velder::InvalidOperationException("Too many different areas in NavMesh. Max amount: 255");
    }
    return id;
}

std::uint16_t NavmeshAreaSettings::NextFlag() {
    const std::uint8_t shift = _lastFlagShift++;
    // Computed in a wider type so that overflow can be seen: shift 14 gives 0x8000, while shift 15
    // gives 0x10000, which no longer fits in 16 bits.
    const unsigned bit = static_cast<unsigned>(BaseFlag) << shift;
    if (bit > 0xFFFF) {
        throw Velder::InvalidOperationException("Too many different flags for NavMesh. Max amount: 16");
    }
    return static_cast<std::uint16_t>(bit);
}

std::uint8_t NavmeshAreaSettings::ExportArea(const std::string& name) const {
    const auto found = _uniqueAreas.find(name);
    if (found == _uniqueAreas.end()) {
        throw Velder::KeyNotFoundException("No navigation area is named " + name);
    }
    return found->second;
}

std::uint16_t NavmeshAreaSettings::ExportFlags(std::uint8_t area) const {
    if (area == 255) {
        return DefaultFlag;
    }
    const auto found = _areaObjToFlagsMap.find(area);
    if (found == _areaObjToFlagsMap.end()) {
        throw Velder::KeyNotFoundException("No navigation area has id " + std::to_string(area));
    }
    return found->second;
}

std::uint16_t NavmeshAreaSettings::GetFlagsForArea(const std::string& name) const {
    const auto found = _areaNamesToFlagsMap.find(name);
    if (found == _areaNamesToFlagsMap.end()) {
        throw Velder::KeyNotFoundException("No navigation area is named " + name);
    }
    return found->second;
}

void NavmeshAreaSettings::Serialize(IO::IWriter& writer) const {
    IO::IWriterExtensions::WriteStringList(writer, MapAreas);
    IO::IWriterExtensions::WriteStringList(writer, MapFlags);
}

void NavmeshAreaSettings::Deserialize(IO::IReader& reader) {
    MapAreas = IO::IReaderExtensions::ReadStringList(reader);
    MapFlags = IO::IReaderExtensions::ReadStringList(reader);
    InitData();
}

NavmeshAreaSettingsSerializer NavmeshAreaSettingsSerializer::Instance;
NavmeshAreaSettingsParser NavmeshAreaSettingsParser::Instance;

void NavmeshAreaSettingsSerializer::Serialize(const Velder::Ref<NavmeshAreaSettings>& value, IO::IWriter& writer) {
    value->Serialize(writer);
}

Velder::Ref<NavmeshAreaSettings> NavmeshAreaSettingsParser::Parse(IO::IReader& reader) {
    auto settings = Velder::Make<NavmeshAreaSettings>();
    settings->Deserialize(reader);
    return settings;
}

} // namespace Tessaro::Navigation

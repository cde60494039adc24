/*
 * Checks how lists of area names and flag names turn into area numbers and flag bits, and that the
 * result survives being stored and read. The two lists run in parallel: entry i of the flags
 * belongs to entry i of the areas. The tests cover repeated names, empty lists and the limits on
 * both kinds of number.
 */
#include "navmesh_test_support.h"

#include "engine/core/exception.h"
#include "framework/simulation/navigation/navmesh_area_settings.h"
#include "support/written.h"

#include <gmock/gmock.h>

using namespace NavTesting;
using Velder::Make;

namespace {

std::vector<std::uint8_t> Stored(const Velder::Ref<NavmeshAreaSettings>& settings) {
    return Testing::Written(
        [&](Tessaro::IO::IWriter& writer) { NavmeshAreaSettingsSerializer::Instance.Serialize(settings, writer); });
}

Velder::Ref<NavmeshAreaSettings> Read(const std::vector<std::uint8_t>& bytes) {
    auto reader = Testing::ReaderOf(bytes);
    return NavmeshAreaSettingsParser::Instance.Parse(reader);
}

Velder::Ref<NavmeshAreaSettings> Settings(std::vector<std::string> areas, std::vector<std::string> flags) {
    auto settings = Make<NavmeshAreaSettings>();
    settings->MapAreas = std::move(areas);
    settings->MapFlags = std::move(flags);
    // The numbers are derived from the two lists, so this has to come after both are filled.
    settings->InitData();
    return settings;
}

TEST(NavmeshAreaSettings, NamesGetAreasAndFlagBitsInOrderOfFirstAppearance) {
    const auto settings = Settings({"water", "water", "road", "ford"}, {"swim", "boat", "walk", "swim"});
    EXPECT_EQ(settings->ExportArea("water"), 1);
    EXPECT_EQ(settings->ExportArea("road"), 2);
    // Bit 0 is taken by the default area, so swim, boat and walk get 2, 4 and 8. Water is listed
    // twice and collects swim and boat, giving 6, while ford reuses the bit of swim.
    EXPECT_EQ(settings->ExportFlags(1), 2 | 4);
    EXPECT_EQ(settings->ExportFlags(2), 8);
    EXPECT_EQ(settings->ExportFlags(3), 2);
    EXPECT_EQ(settings->GetFlagsForArea("water"), 6);
    EXPECT_EQ(settings->ExportFlags(255), 1);
    EXPECT_THROW(settings->ExportFlags(0), Velder::KeyNotFoundException);
    EXPECT_THROW(settings->ExportArea("lava"), Velder::KeyNotFoundException);

    const auto again = Read(Stored(settings));
    EXPECT_EQ(again->ExportArea("road"), 2);
    // The lookup works straight after reading, before InitData is called, and calling it again
    // leaves the numbers unchanged.
    EXPECT_EQ(again->ExportFlags(1), 6);
    again->InitData();
    EXPECT_EQ(again->ExportFlags(2), 8);
}

TEST(NavmeshAreaSettings, EmptySettingsStoreTwoZeroCountsAndKnowOnlyTheDefaultArea) {
    const auto settings = Settings({}, {});
    // The eight bytes are two four-byte counts, both zero. The default area is absent from the
    // record yet still known after setup.
    EXPECT_EQ(Stored(settings), (std::vector<std::uint8_t>(8, 0)));
    EXPECT_EQ(settings->ExportFlags(255), 1);
    EXPECT_THROW(settings->ExportFlags(1), Velder::KeyNotFoundException);
}

TEST(NavmeshAreaSettings, AreasAndFlagsRunOutAtTheirLimits) {
    std::vector<std::string> areas;
    std::vector<std::string> flags;
    // 254 names use areas 1 to 254, since 255 belongs to the default. Fifteen flag names plus the
    // default's bit fill the 16 bits.
    for (int i = 0; i < 254; ++i) {
        areas.push_back("area" + std::to_string(i));
        flags.push_back("flag" + std::to_string(i % 15));
    }
    // Area 15 is "area14", whose flag is the fifteenth new name and so gets the top bit, 2^15.
    EXPECT_EQ(Settings(areas, flags)->ExportFlags(15), 0x8000);
    areas.push_back("one too many");
    // Reusing a known flag makes sure that only the area limit is exceeded.
    flags.push_back("flag0");
    try {
        Settings(areas, flags);
        FAIL();
    } catch (const Velder::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Too many different areas in NavMesh. Max amount: 255");
    }
    std::vector<std::string> sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back("flag" + std::to_string(i));
    }
    try {
        // Repeating one area name does the reverse: a single area is used, and the sixteenth flag
        // finds no free bit.
        Settings(std::vector<std::string>(16, "area"), sixteen);
        FAIL();
    } catch (const Velder::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Too many different flags for NavMesh. Max amount: 16");
    }
    // The second area has no flag entry at its index, which is an error rather than an area
    // without flags.
    EXPECT_THROW(Settings({"a", "b"}, {"f"}), Velder::OutOfRangeException);
}

} // namespace

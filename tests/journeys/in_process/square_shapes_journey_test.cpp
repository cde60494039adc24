#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

/// The parts of one screen, by their paths, where they lie on the screen.
using Layout = std::vector<std::pair<std::string, Rect>>;

Layout Measure(const std::vector<std::string>& paths) {
    Layout layout;
    for (const std::string& path : paths) {
        if (const Ref<VelderEntity> part = Only(path)) {
            layout.emplace_back(path, OnScreen(part));
        }
    }
    return layout;
}

const std::vector<std::string> kTerms = {"Terms/Panel",   "Content/Text",    "Content/Links",
                                         "Links/Privacy", "Links/Terms",     "Links/Agreement",
                                         "Privacy/Label", "Agreement/Label", "Content/Accept"};
const std::vector<std::string> kHUD = {"SettingsButton",    "MissionsButton",    "NewsButton",
                                       "DragonButton",      "WyrmhallButton",    "BreedingButton",
                                       "HatchingButton",    "BattleButton",      "ResourceBar/Lives",
                                       "ResourceBar/Coins", "ResourceBar/Stars", "ResourceBar/Food"};
const std::vector<std::string> kShop = {"StorePopup(Clone)/Frame", "Static/Big0", "Static/Small0", "Static/Small1",
                                        "Static/Small2"};

/// The shop's list of every offer: its frame, the bundle's card and the first coin packs' two, the cards that a player
/// sees first.
Layout MeasureTheList() {
    Layout layout = Measure({"StorePopup(Clone)/Frame", "Dynamic/Bundle/StoreItemBundleCell(Clone)"});
    for (const char* path : {"Dynamic/Top/StoreItemCell(Clone)", "Dynamic/Bottom/StoreItemCell(Clone)"}) {
        if (const std::vector<Ref<VelderEntity>> cards = ScreenReader::FindAll(path); !cards.empty()) {
            layout.emplace_back(path, OnScreen(cards.front()));
        }
    }
    return layout;
}

/// Lays the screen out at each of the two shapes, in turn, and says where its parts stood at each.
std::pair<Layout, Layout> AtBoth(GameDriver& game, Vector2 one, Vector2 other, const std::function<Layout()>& measure) {
    std::pair<Layout, Layout> layouts;
    for (const auto& [shape, layout] : {std::pair{one, &layouts.first}, std::pair{other, &layouts.second}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(0.5f);
        *layout = measure();
    }
    return layouts;
}

std::pair<Layout, Layout> AtBoth(GameDriver& game, Vector2 one, Vector2 other, const std::vector<std::string>& paths) {
    return AtBoth(game, one, other, [&] { return Measure(paths); });
}

/// A square screen and one a pixel taller show each part where the other does, as large, to a pixel or two: the
/// canvases scale a thousandth apart and what stands along the bottom moves the pixel down.
void ExpectTheSame(const std::pair<Layout, Layout>& layouts, std::size_t parts) {
    ASSERT_EQ(layouts.first.size(), parts) << "parts shown at square";
    ASSERT_EQ(layouts.second.size(), parts) << "parts shown a pixel taller";
    for (std::size_t part = 0; part < parts; ++part) {
        const Rect& square = layouts.first[part].second;
        const Rect& taller = layouts.second[part].second;
        EXPECT_LT((square.Min() - taller.Min()).Magnitude() + (square.Max() - taller.Max()).Magnitude(), 3)
            << layouts.first[part].first << " at " << Describe(square) << " square and " << Describe(taller)
            << " a pixel taller";
    }
}

/// Either form of a layout that changes at a shape fits that shape: every part whole on the screen, none over another.
/// With a frame, the parts that follow it stand whole within it.
void ExpectEachWholeAndApart(const Layout& layout, Vector2 shape, bool framed = false) {
    const Rect screen = Rect::MinMax({-1, -1}, shape + Vector2{1, 1});
    for (std::size_t part = 0; part < layout.size(); ++part) {
        const auto& [name, area] = layout[part];
        EXPECT_TRUE(screen.Contains(area.Min()) && screen.Contains(area.Max()))
            << name << " cut at " << Describe(area) << " at " << ShapeName(shape);
        if (framed && part == 0) {
            continue;
        }
        if (framed) {
            const Rect& frame = layout.front().second;
            EXPECT_TRUE(frame.Contains(area.Min()) && frame.Contains(area.Max()))
                << name << " at " << Describe(area) << " out of the frame at " << Describe(frame);
        }
        for (std::size_t other = part + 1; other < layout.size(); ++other) {
            EXPECT_FALSE(area.Overlaps(layout[other].second))
                << name << " over " << layout[other].first << " at " << ShapeName(shape);
        }
    }
}

/// A player whose map shows every button of its HUD: past the first two missions and their lessons, with the news,
/// breeding and hatching open, and on the dragons map with the second island open.
std::string EveryButton(const InProcessJourney& journey) {
    const std::filesystem::path player = journey.GameDirectory().parent_path() / "every_button.json";
    std::ofstream(player) << R"({"level": 12, "level_attempts": 1, "resources": {"c": 500, "l": 5, "s": 0, "f": 50},
        "missions": [{"id": 1, "current_step": 9}, {"id": 2, "current_step": 9}],
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22]},
        "features_unlocked": {"unlockedFeatures": ["MISSION_BUTTON", "HATCHING", "BREEDING", "SKIP_MISSIONS", "NEWS"]},
        "music_active": true, "sound_active": true, "legal_version": 0, "core_islands": [1, 2]})";
    return player.string();
}

/// Where the part of that path stands in the layout.
Rect Where(const Layout& layout, const std::string& path) {
    const auto part = std::ranges::find(layout, path, &std::pair<std::string, Rect>::first);
    return part == layout.end() ? Rect{} : part->second;
}

class SquareShapesJourney : public InProcessJourney, public ::testing::WithParamInterface<std::string> {};

} // namespace

// A square screen and one a pixel taller than wide show the terms, the map's HUD and the shop alike: the row of the
// terms' links, the HUD's buttons and the shop's cards do not jump to their upright places at once past square. The
// terms come in step by step; the HUD and the shop, its list of more offers included, change a twentieth narrower than
// square, where the HUD's bar still has one row: a pixel either side of that shape each form of them stands whole on
// the screen, no part over another.
TEST_P(SquareShapesJourney, APixelEitherSideOfSquareTheTermsTheHUDAndTheShopStandAlike) {
    windowSize = {1000, 1000};
    GameDriver& game = Start(GetParam(), EveryButton(*this));
    game.Wait("Accept");
    game.Run(1);
    const Vector2 square{1000, 1000};
    const Vector2 taller{1000, 1001};
    ExpectTheSame(AtBoth(game, square, taller, kTerms), kTerms.size());

    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Wait("BattleButton");
    game.Run(1);
    const std::size_t buttons = Measure(kHUD).size();
    EXPECT_GE(buttons, kHUD.size() - 1) << "the HUD's buttons and counters that show";
    ExpectTheSame(AtBoth(game, square, taller, kHUD), buttons);
    const Vector2 wider{951, 1000};
    const Vector2 narrower{949, 1000};
    const auto [acrossHUD, uprightHUD] = AtBoth(game, wider, narrower, kHUD);
    ExpectEachWholeAndApart(acrossHUD, wider);
    ExpectEachWholeAndApart(uprightHUD, narrower);
    const Rect newsAcross = Where(acrossHUD, "NewsButton");
    EXPECT_LT(Where(uprightHUD, "NewsButton").y, newsAcross.y - newsAcross.height) << "the news lower upright";

    Screen::SetResolution(1000, 1000);
    game.Run(0.5f);
    game.Tap("Coins/Plus");
    game.Wait("Static/Small2/StoreItemCell(Clone)");
    game.Run(1);
    ExpectTheSame(AtBoth(game, square, taller, kShop), kShop.size());
    const auto [acrossShop, uprightShop] = AtBoth(game, wider, narrower, kShop);
    ExpectEachWholeAndApart(acrossShop, wider, true);
    ExpectEachWholeAndApart(uprightShop, narrower, true);
    EXPECT_GT(Where(uprightShop, "Static/Big0").y, Where(uprightShop, "Static/Small0").YMax())
        << "the bundle above the coin packs upright";
    EXPECT_GT(Where(acrossShop, "Static/Big0").YMax(), Where(acrossShop, "Static/Small0").YMax()) << "in a row across";
    EXPECT_LT(Where(acrossShop, "Static/Big0").y, Where(acrossShop, "Static/Small0").y) << "in a row across";

    // The list of more offers follows the frame: at one shape either side of square, and in either form whole in it.
    Screen::SetResolution(1000, 1000);
    game.Run(0.5f);
    game.Tap("Static/More");
    game.Wait("Dynamic/Bundle/StoreItemBundleCell(Clone)");
    game.Run(1);
    ExpectTheSame(AtBoth(game, square, taller, MeasureTheList), 4);
    const auto [acrossList, uprightList] = AtBoth(game, wider, narrower, MeasureTheList);
    ASSERT_EQ(acrossList.size(), 4u);
    ASSERT_EQ(uprightList.size(), 4u);
    ExpectEachWholeAndApart(acrossList, wider, true);
    ExpectEachWholeAndApart(uprightList, narrower, true);
    const std::string bundle = "Dynamic/Bundle/StoreItemBundleCell(Clone)";
    EXPECT_GT(Where(uprightList, bundle).height, Where(acrossList, bundle).height * 0.85f)
        << "the list's cards near their size across, a little smaller for its three columns in the narrower frame";
    EXPECT_GT(Where(uprightList, "StorePopup(Clone)/Frame").height, Where(acrossList, "StorePopup(Clone)/Frame").height)
        << "the taller frame upright";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Maps, SquareShapesJourney, ::testing::Values("narrative", "dragons"),
                         [](const ::testing::TestParamInfo<std::string>& map) { return map.param; });

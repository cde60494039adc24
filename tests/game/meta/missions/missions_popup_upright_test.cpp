#include "../../languages.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/recycling/recycling_view.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/cells/mission_cell.h"
#include "game/meta/missions/cells/mission_core_cell.h"
#include "game/meta/missions/cells/mission_dragon_cell.h"
#include "game/meta/missions/managers/mission_core_manager.h"
#include "game/meta/missions/managers/mission_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/config_model.h"
#include "missions_popup_test.h"
#include "support/screen_extent.h"

#include "../buildings/core_map_fixture.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

/// The first island's second and third missions open, the first done.
constexpr const char* kPlayer = R"({"missions": [{"id": 1, "current_step": 1, "pending_progress": false, "new": false},
    {"id": 2, "current_step": 0, "pending_progress": false, "new": true},
    {"id": 3, "current_step": 0, "pending_progress": false, "new": false}]})";

/// How many rows of the dragons grid stand whole inside its window.
int WholeRowsOfDragons(const Ref<BaseMissionsPopup>& popup) {
    const Ref<Transform> grid = popup->GetTransform()->Find("Frame/Content/DragonsGrid");
    const Rect window = RectTransformUtility::ScreenRect(*grid.As<RectTransform>());
    std::set<int> rows;
    for (const Ref<MissionDragonCell>& cell : grid->GetComponentsInChildren<MissionDragonCell>()) {
        const Rect area = RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>());
        if (cell->IsActiveAndEnabled() && area.y >= window.y - 0.5f && area.YMax() <= window.YMax() + 0.5f) {
            rows.insert(static_cast<int>(area.y));
        }
    }
    return static_cast<int>(rows.size());
}

class MissionsPopupUprightTest : public MissionsPopupTests::MissionsPopupTest {
protected:
    Ref<BaseMissionsPopup> Open(const std::string& variant, Tab tab) {
        return MissionsPopupTest::Open(kPlayer, variant, tab);
    }

    static Rect OnScreen(const Ref<BaseMissionsPopup>& popup, const std::string& path) {
        const Ref<Transform> part = popup->GetTransform()->Find(path);
        EXPECT_TRUE(part) << path;
        return part ? RectTransformUtility::ScreenRect(*part.As<RectTransform>()) : Rect{};
    }
};

// Across, at 16:9 and 4:3, the popup's frame stands as its template lays it out, and the dragons' grid shows one row
// and a part.
// Upright it is narrower, for larger texts, and stays on the screen, its grid showing a whole row of dragons at least.
TEST_F(MissionsPopupUprightTest, UprightTheFrameStaysOnTheScreenAndTheGridShowsAWholeRow) {
    for (const std::string variant : {"narrative", "dragons"}) {
        SCOPED_TRACE(variant);
        const Ref<BaseMissionsPopup> popup = Open(variant, Tab::DRAGONS);
        Shoot("missions_popup_dragons_" + variant, {{720, 1280}, {1080, 1920}, {1280, 720}, {1024, 768}});
        EXPECT_EQ(WholeRowsOfDragons(popup), 1);
        for (const auto& [width, height, frame] : {std::tuple{1280, 720, Rect{190, 44, 900, 600}},
                                                   std::tuple{1024, 768, Rect{36.17f, 49.86f, 951.65f, 634.43f}}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Rect shown = OnScreen(popup, "Frame");
            EXPECT_NEAR(shown.x, frame.x, 1) << width;
            EXPECT_NEAR(shown.y, frame.y, 1) << width;
            EXPECT_NEAR(shown.width, frame.width, 1) << width;
            EXPECT_NEAR(shown.height, frame.height, 1) << width;
        }
        for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{1536, 2048}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Rect shown = OnScreen(popup, "Frame");
            EXPECT_GE(shown.x, 0) << width;
            EXPECT_LE(shown.XMax(), width) << width;
            EXPECT_GE(shown.y, 0) << width;
            EXPECT_LE(OnScreen(popup, "Frame/Ribbon").YMax(), height) << width;
            EXPECT_GE(WholeRowsOfDragons(popup), 1) << width;
        }
        Screen::SetResolution(1280, 720);
        RunFrames(2);
        EXPECT_EQ(WholeRowsOfDragons(popup), 1);
        popup->OnClose();
        RunFrames(5);
    }
}

// On an upright phone every text of both popups reads at 14 pixels or more, in English and in Spanish, on either tab.
TEST_F(MissionsPopupUprightTest, EveryTextReadsAtFourteenPixelsOrMoreUpright) {
    Screen::SetResolution(720, 1280);
    Testing::InEachLanguage([&](const std::string& language) {
        for (const std::string variant : {"narrative", "dragons"}) {
            for (const Tab tab : {Tab::MISSIONS, Tab::DRAGONS}) {
                const Ref<BaseMissionsPopup> popup = Open(variant, tab);
                Shoot("missions_popup_" + std::string(language) + "_" + variant + "_" +
                          std::to_string(static_cast<int>(tab)),
                      {{720, 1280}});
                Screen::SetResolution(720, 1280);
                RunFrames(2);
                EXPECT_EQ(Testing::TextsSmallerThan(popup->Entity(), 14), std::vector<std::string>{})
                    << language << ", " << variant << ", tab " << static_cast<int>(tab);
                popup->OnClose();
                RunFrames(5);
            }
        }
    });
    Screen::SetResolution(1280, 720);
}

// A dragon that the player named at the naming field's full length keeps a readable name in the dragon book, on one
// line within its own cell, at every shape: on two it would read as two names in the grid. "Captain Sparkles" shows
// whole at 14 pixels or more; sixteen wide letters, which had shrunk to some 8 pixels on a phone held upright, keep 12
// and end in "…" where the cell ends.
TEST_F(MissionsPopupUprightTest, ALongNameInTheDragonBookReadsWithinItsCell) {
    for (const auto& [text, whole] : {std::pair{"Captain Sparkles", true}, std::pair{"WWWWWWWWWWWWWWWW", false},
                                      std::pair{"MMMMMMMMMMMMMMMM", false}}) {
        const Ref<BaseMissionsPopup> popup = MissionsPopupTest::Open(
            std::string(R"({"dragons": [{"id": 1, "level": 1, "feed_step": 0, "name": ")") + text + R"("}]})",
            "dragons", Tab::DRAGONS);
        for (const auto& [width, height] :
             {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}, std::pair{900, 900},
              std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2560, 1080}}) {
            const std::string at = std::string(text) + " at " + std::to_string(width) + "x" + std::to_string(height);
            Shoot("dragon_book_long_name", {{width, height}});
            Screen::SetResolution(width, height);
            RunFrames(2);
            Ref<Label> name;
            for (const Ref<Label>& label : popup->GetComponentsInChildren<Label>()) {
                name = label->Text() == text ? label : name;
            }
            ASSERT_TRUE(name) << at;
            const Ref<RectTransform> box = name->GetComponent<RectTransform>();
            const Ref<RectTransform> cell =
                name->Entity()->GetComponentInParent<MissionDragonCell>()->GetComponent<RectTransform>();
            const float pixelsPerUnit = RectTransformUtility::ScreenRect(*box).height / box->Size().y;
            const TextLayout layout = name->Layout();
            EXPECT_GE(layout.FontSize() * pixelsPerUnit, whole ? 14 : 12) << at;
            EXPECT_EQ(layout.LineCount(), 1) << at;
            EXPECT_LE(layout.Size().x * pixelsPerUnit, RectTransformUtility::ScreenRect(*cell).width) << at;
            // Cut, it ends in the ellipsis in place of its last letters.
            EXPECT_EQ(layout.CharacterCount() == 16, whole) << at << ": " << layout.CharacterCount() << " characters";
        }
        Screen::SetResolution(1280, 720);
        popup->OnClose();
        RunFrames(5);
    }
}

// The story map's popup names its island between the island's picture and its bar, clear of both, in each language,
// upright and across: "Reposo del Guardián", the longest, comes nearest the picture's ring.
TEST_F(MissionsPopupUprightTest, TheIslandsNameStandsClearOfItsPictureAndItsBar) {
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<BaseMissionsPopup> popup = Open("narrative", Tab::DRAGONS);
        for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{1024, 768}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Ref<Label> name =
                popup->GetTransform()->Find("Frame/Content/IslandName")->Entity()->GetComponent<Label>();
            const Rect box = OnScreen(popup, "Frame/Content/IslandName");
            const float half = Testing::TextWidthOnScreen(name) / 2;
            // Twelve of the window's own units.
            const float gap = OnScreen(popup, "Frame").width /
                              popup->GetTransform()->Find("Frame").As<RectTransform>()->Size().x * 12;
            const std::string at = language + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_GE(box.Center().x - half - OnScreen(popup, "Frame/Content/Thumbnail").XMax(), gap) << at;
            EXPECT_GE(OnScreen(popup, "Frame/Content/Progress").x - (box.Center().x + half), gap) << at;
        }
        Screen::SetResolution(1280, 720);
        popup->OnClose();
        RunFrames(5);
    });
}

// A dragon just named is looked for in the book that opens after its naming: across, where the grid shows a row and a
// part, the book opens at the new dragon's row, also the thirteenth dragon's; a dragon of the first row leaves it at
// its top.
TEST_F(MissionsPopupUprightTest, TheBookThatOpensAfterNamingADragonShowsTheNewOne) {
    using Tessaro::Dependency::Services;
    for (const auto& [variant, dragon] :
         {std::pair{"dragons", 13}, std::pair{"narrative", 13}, std::pair{"dragons", 3}}) {
        SCOPED_TRACE(std::string(variant) + ", dragon " + std::to_string(dragon));
        std::string dragons;
        for (int id = 1; id <= 13; ++id) {
            dragons += (id == 1 ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) +
                       R"(, "level": 1, "feed_step": 0})";
        }
        const Ref<PlayerManager> hub = Hub(R"({"level": 40, "dragons": [)" + dragons + "]}", variant);
        const Ref<DragonNamePopup> naming = PopupCreationUtils::CreateDragonNamePopup();
        naming->Init(dragon, stack, hub, Services::Resolve<Tessaro::Locale::Localization>(), false);
        RunFrames(30);
        naming->OnRename();
        RunFrames(30);
        const Ref<BaseMissionsPopup> book = TopView().As<BaseMissionsPopup>();
        ASSERT_TRUE(book);
        Shoot("dragon_book_after_naming_" + std::string(variant) + "_" + std::to_string(dragon), {{1280, 720}});
        const Rect window = OnScreen(book, "Frame/Content/DragonsGrid");
        const auto whole = [&](int id) {
            for (const Ref<MissionDragonCell>& cell : book->GetComponentsInChildren<MissionDragonCell>()) {
                const Rect area = RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>());
                if (cell->Entity()->Name() == "dragon_view_" + std::to_string(id) && area.y >= window.y - 0.5f &&
                    area.YMax() <= window.YMax() + 0.5f) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(whole(dragon));
        EXPECT_EQ(whole(1), dragon <= 4);
        book->OnClose();
        RunFrames(5);
    }
}

} // namespace

namespace {

class MissionsPopupUprightOnMapTest : public Testing::CoreMapTest {
protected:
    /// Opens the map of that variant for a player whose first two missions are open, `fresh` ones marked new.
    void OpenMapWithTwoMissions(const std::string& variant, bool fresh) {
        const std::string open = std::string(R"(, "current_step": 0, "pending_progress": false, "new": )") +
                                 (fresh ? "true" : "false") + "}";
        const std::string first = variant == "dragons" ? "101" : "1";
        const std::string second = variant == "dragons" ? "102" : "2";
        const std::string player =
            Player("", R"(, "missions": [{"id": )" + first + open + R"(, {"id": )" + second + open + "]");
        variant == "dragons" ? OpenMap(player) : OpenNarrativeMap(player);
    }

    Ref<BaseMissionsPopup> OpenPopup(const std::string& variant, BaseMissionsPopup::MissionTab tab) {
        if (variant == "dragons") {
            const Ref<MissionsCorePopup> core = PopupCreationUtils::CreateMissionsCorePopup();
            core->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(),
                       Services::Resolve<Tessaro::GUIControl::UIStackController>(),
                       Services::Resolve<Tessaro::ScriptEvents::IEventDispatcher>(), tab);
            return core;
        }
        const Ref<MissionsPopup> narrative = PopupCreationUtils::CreateMissionsPopup();
        narrative->Init(hub, Services::Resolve<Tessaro::Locale::Localization>(),
                        Services::Resolve<Tessaro::GUIControl::UIStackController>(), tab);
        return narrative;
    }

    /// Opens the missions list of that variant on each of the seven shapes, in each language, and hands the check
    /// the name of its shape and language; the screen goes back to 16:9 at the end.
    void InEachShapeAndLanguage(const std::string& variant, const std::function<void(const std::string& seen)>& check) {
        for (const auto [width, height] :
             {std::pair{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}}) {
            Screen::SetResolution(width, height);
            Testing::InEachLanguage([&](const std::string& language) {
                const Ref<BaseMissionsPopup> popup = OpenPopup(variant, BaseMissionsPopup::MissionTab::MISSIONS);
                RunSeconds(1);
                check(std::to_string(width) + "x" + std::to_string(height) + ", " + language);
                popup->OnClose();
                RunFrames(5);
            });
        }
        Screen::SetResolution(1280, 720);
    }
};

// Every mission's name in the list's cell, in English and in Spanish, at the seven shapes, with the dragon's portrait
// and, for a mission that asks for a dragon the player has, without it: the name stands inside its box, in two lines at
// most, clear of the mission's icon, of the portrait and of the button. Where no portrait stands beside it, the name
// takes the room up to the button and keeps the full size of the letters: upright, "Enciende la hoguera de señales"
// had been fitted to three quarters of it in the portrait's empty place, "Thaw the frozen spring" to nine tenths.
// Beside the portrait, where upright the button is narrower and the icon smaller for the name's room, it keeps more
// than nine tenths of the size and ends no line on a small word nor leaves one alone: "Enciende la hoguera de señales"
// had been fitted to three quarters there too, and "Levanta el / santuario de nieve" had ended its first line on "el".
TEST_F(MissionsPopupUprightOnMapTest, EveryMissionsNameReadsInItsCellAtEveryShape) {
    OpenMapWithTwoMissions("narrative", false);
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>();
    const auto localization = Services::Resolve<Tessaro::Locale::Localization>();
    InEachShapeAndLanguage("narrative", [&](const std::string& where) {
        const Ref<VelderEntity> listed = VelderEntity::Find("mission_2");
        ASSERT_TRUE(listed) << where;
        const Ref<MissionCell> cell = listed->GetComponent<MissionCell>();
        const Ref<Label> title = cell->GetTransform()->Find("Title")->Entity()->GetComponent<Label>();
        for (int id = 1; const Ref<MissionTypeModel> row = config->Missions->GetMissionById(id); ++id) {
            const bool asks = !row->DragonsRequired.empty() && row->DragonsRequired.front() != 0;
            // A dragon that the mission asks for shows while the player lacks it, and not once it is theirs.
            for (const bool lacking : asks ? std::vector{true, false} : std::vector{false}) {
                MissionCellItemModel item;
                item.Id = id;
                item.Name = localization->Get(row->Name);
                item.Steps = row->Steps;
                item.Cost = row->Cost;
                item.MissionIcon = row->Icon;
                if (lacking) {
                    item.DragonTypeModelRequirement = config->Dragons->GetDragonTypeById(row->DragonsRequired.front());
                    item.MissingRequirement = true;
                }
                if (row->ReceiveAnEgg >= 1) {
                    item.DragonTypeModelReward = config->Dragons->GetDragonTypeById(row->ReceiveAnEgg);
                }
                cell->UpdateView(item);
                RunFrames(1);
                const bool portrait = cell->NeededDragon()->IsActiveSelf();
                const std::string seen = where + ", \"" + item.Name + "\"" + (portrait ? " beside the portrait" : "");
                const Ref<RectTransform> box = title->GetComponent<RectTransform>();
                const Rect area = RectTransformUtility::ScreenRect(*box);
                EXPECT_LE(title->Layout().LineCount(), 2) << seen;
                EXPECT_LE(title->Layout().Size().x, box->Size().x + 0.5f) << seen;
                EXPECT_LE(title->Layout().Size().y, box->Size().y + 0.5f) << seen;
                const Ref<VelderEntity> button = cell->GetComponentInChildren<ScrollViewMissionCellButton>()->Entity();
                for (const Ref<VelderEntity>& other : std::vector<Ref<VelderEntity>>{
                         cell->GetTransform()->Find("Icon")->Entity(), button, cell->NeededDragon()}) {
                    if (other->IsActiveSelf()) {
                        EXPECT_FALSE(
                            area.Overlaps(RectTransformUtility::ScreenRect(*other->GetComponent<RectTransform>())))
                            << seen << " over the " << other->Name();
                    }
                }
                if (!portrait) {
                    EXPECT_GE(title->Layout().FontSize(), 0.99f * title->FontSize()) << seen;
                } else {
                    EXPECT_GE(title->Layout().FontSize(), 0.92f * title->FontSize()) << seen;
                    EXPECT_FALSE(
                        RectTransformUtility::ScreenRect(*cell->NeededDragon()->GetComponent<RectTransform>())
                            .Overlaps(RectTransformUtility::ScreenRect(*button->GetComponent<RectTransform>())))
                        << seen << ": the portrait over the button";
                }
                EXPECT_EQ(title->Layout().Flaws(), 0) << seen;
            }
        }
    });
}

// On an upright phone the missions' cards over a map read at 14 pixels or more, in English and in Spanish: their
// names, the NEW ribbon, the egg that a mission gives and what to do next on the dragons map, and the steps and star
// costs on the narrative map.
TEST_F(MissionsPopupUprightOnMapTest, EveryCardsTextReadsAtFourteenPixelsOrMoreUpright) {
    for (const std::string variant : {"dragons", "narrative"}) {
        OpenMapWithTwoMissions(variant, true);
        Screen::SetResolution(720, 1280);
        Testing::InEachLanguage([&](const std::string& language) {
            const Ref<BaseMissionsPopup> popup = OpenPopup(variant, BaseMissionsPopup::MissionTab::MISSIONS);
            RunSeconds(1);
            if (const char* folder = std::getenv("ZARN_SHOTS")) {
                OffscreenContext::Ensure();
                RunFrames(2, 0);
                SaveScreenshot(std::string(folder) + "/missions_cards_" + variant + "_" + language + ".png");
            }
            const std::size_t cards = variant == "dragons" ? popup->GetComponentsInChildren<MissionCoreCell>().size()
                                                           : popup->GetComponentsInChildren<MissionCell>().size();
            EXPECT_GE(cards, 2u) << variant;
            EXPECT_EQ(Testing::TextsSmallerThan(popup->Entity(), 14), std::vector<std::string>{})
                << language << ", " << variant;
            popup->OnClose();
            RunFrames(5);
        });
        Screen::SetResolution(1280, 720);
    }
}

// Upright the window is as tall as the tab that shows needs: on the missions' tab its two missions fill the list
// rather than stand over an empty band; on the dragons' tab the grid shows at least two whole rows of dragons, where
// the missions' height showed a row and a bit; and the window glides back to the missions' height as their tab comes
// back.
TEST_F(MissionsPopupUprightOnMapTest, UprightTheWindowIsAsTallAsTheTabThatShowsNeeds) {
    for (const std::string variant : {"dragons", "narrative"}) {
        SCOPED_TRACE(variant);
        OpenMapWithTwoMissions(variant, false);
        for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
            const std::string shape = std::to_string(width) + "x" + std::to_string(height);
            Screen::SetResolution(width, height);
            const Ref<BaseMissionsPopup> popup = OpenPopup(variant, BaseMissionsPopup::MissionTab::DRAGONS);
            RunSeconds(1);
            const auto onScreen = [&popup](const char* path) {
                return RectTransformUtility::ScreenRect(*popup->GetTransform()->Find(path).As<RectTransform>());
            };
            const float onDragons = onScreen("Frame").height;
            EXPECT_GE(WholeRowsOfDragons(popup), 2) << shape;
            popup->OnMissionsButtonPressed();
            RunFrames(2);
            const float gliding = onScreen("Frame").height;
            RunSeconds(1);
            const Rect frame = onScreen("Frame");
            EXPECT_LT(frame.height, gliding - 1) << shape << ": it glides, rather than jump, to the missions' height";
            EXPECT_LT(gliding, onDragons - 1) << shape;
            std::vector<Rect> cards;
            for (const Ref<MissionCell>& cell : popup->GetComponentsInChildren<MissionCell>()) {
                cards.push_back(RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>()));
            }
            for (const Ref<MissionCoreCell>& cell : popup->GetComponentsInChildren<MissionCoreCell>()) {
                cards.push_back(RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>()));
            }
            ASSERT_EQ(cards.size(), 2u) << shape;
            const float unit = frame.width / popup->GetTransform()->Find("Frame").As<RectTransform>()->Size().x;
            const float below = std::min(cards[0].y, cards[1].y) - onScreen("Frame/Content/List").y;
            EXPECT_GE(below, 0) << shape;
            EXPECT_LE(below, 16 * unit) << shape << ": the padding and the view's inset, and no more";
            popup->OnDragonsPressed();
            RunSeconds(1);
            EXPECT_NEAR(onScreen("Frame").height, onDragons, 1) << shape;
            EXPECT_GE(WholeRowsOfDragons(popup), 2) << shape;
            popup->OnClose();
            RunFrames(5);
        }
        Screen::SetResolution(1280, 720);
    }
}

// On a square screen too the window is as tall as the tab that shows needs, where it had kept the shape that a wide
// screen gives it, with empty bands of the screen above and below: the dragons' grid shows two whole rows and more
// where it showed a row and a bit, and two missions stand in a window shorter than that with no empty band under
// them, at the scale of the dragons' window. It comes to that step by step as a screen held across narrows from 4:3,
// and a pixel either side of square it stands as on the square screen. At 16:9 and 4:3 it keeps its shape.
TEST_F(MissionsPopupUprightOnMapTest, OnASquareScreenTheWindowIsAsTallAsTheTabThatShowsNeeds) {
    for (const std::string variant : {"dragons", "narrative"}) {
        SCOPED_TRACE(variant);
        OpenMapWithTwoMissions(variant, false);
        const Ref<BaseMissionsPopup> popup = OpenPopup(variant, BaseMissionsPopup::MissionTab::DRAGONS);
        const auto frameOf = [&popup] { return popup->GetTransform()->Find("Frame").As<RectTransform>(); };
        const auto at = [&](int width, int height) {
            Screen::SetResolution(width, height);
            RunSeconds(1);
            return std::pair{frameOf()->SizeDelta().y, RectTransformUtility::ScreenRect(*frameOf())};
        };
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
            EXPECT_EQ(at(width, height).first, 600) << width << "x" << height;
        }
        const auto [square, squareArea] = at(1000, 1000);
        EXPECT_GE(WholeRowsOfDragons(popup), 2);
        for (const auto& [width, height] : {std::pair{999, 1000}, {1001, 1000}, {1000, 1001}}) {
            const Rect area = at(width, height).second;
            EXPECT_NEAR(area.width / squareArea.width, 1, 0.01f) << width << "x" << height;
            EXPECT_NEAR(area.height / squareArea.height, 1, 0.01f) << width << "x" << height;
        }
        const float between = at(1150, 1000).first;
        EXPECT_GT(between, 600 + 50);
        EXPECT_LT(between, square - 50);

        at(1000, 1000);
        popup->OnMissionsButtonPressed();
        RunSeconds(1);
        const Rect frame = RectTransformUtility::ScreenRect(*frameOf());
        EXPECT_LT(frameOf()->SizeDelta().y, 600 - 50);
        EXPECT_NEAR(frame.width, squareArea.width, 1) << "at the scale of the dragons' window";
        float lowest = 1e9f;
        for (const Ref<MissionCell>& cell : popup->GetComponentsInChildren<MissionCell>()) {
            lowest = std::min(lowest, RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>()).y);
        }
        for (const Ref<MissionCoreCell>& cell : popup->GetComponentsInChildren<MissionCoreCell>()) {
            lowest = std::min(lowest, RectTransformUtility::ScreenRect(*cell->GetComponent<RectTransform>()).y);
        }
        const float unit = frame.width / frameOf()->Size().x;
        const float below =
            lowest -
            RectTransformUtility::ScreenRect(*popup->GetTransform()->Find("Frame/Content/List").As<RectTransform>()).y;
        EXPECT_GE(below, 0);
        EXPECT_LE(below, 16 * unit) << "the padding and the view's inset, and no more";
        EXPECT_EQ(at(1280, 720).first, 600) << "back at 16:9 after square";
        popup->OnClose();
        RunFrames(5);
        Screen::SetResolution(1280, 720);
    }
}

/// Where the card named `name` stands from the left edge of the popup's list, on the screen; empty when none shows.
std::optional<float> CardFromTheListsEdge(const Ref<BaseMissionsPopup>& popup, const std::string& name) {
    const Ref<Transform> list = popup->GetTransform()->Find("Frame/Content/List");
    const Ref<RecyclingView> view = list ? list->Entity()->GetComponent<RecyclingView>() : nullptr;
    const Ref<Transform> card = view ? view->Content()->Find(name) : nullptr;
    if (!card || !card->Entity()->IsActiveInHierarchy()) {
        return std::nullopt;
    }
    return RectTransformUtility::ScreenRect(*card.As<RectTransform>()).x -
           RectTransformUtility::ScreenRect(*list.As<RectTransform>()).x;
}

// A done mission's card slides out of the list to the left and the next takes its row. The list refreshed while the
// card slides, early, midway or late, as a mission's step done meanwhile brings, leaves it sliding on rather than pull
// it back into its row or show another mission there; rebuilt after, every card stands in its row. On each map.
TEST_F(MissionsPopupUprightOnMapTest, ADoneMissionsCardSlidesOutWholeThoughTheListRefreshesMeanwhile) {
    for (const auto& [variant, missions, done] :
         {std::tuple{"narrative", R"({"id": 1, "current_step": 1, "pending_progress": false, "new": false},
              {"id": 2, "current_step": 2, "pending_progress": false, "new": false},
              {"id": 3, "current_step": 2, "pending_progress": false, "new": false},
              {"id": 4, "current_step": 1, "pending_progress": false, "new": false},
              {"id": 5, "current_step": 2, "pending_progress": false, "new": false},
              {"id": 6, "current_step": 2, "pending_progress": false, "new": false},
              {"id": 7, "current_step": 2, "pending_progress": true, "new": false},
              {"id": 8, "current_step": 0, "pending_progress": false, "new": false})",
                     "mission_7"},
          std::tuple{"dragons", R"({"id": 101, "current_step": 1, "pending_progress": true, "new": false},
              {"id": 102, "current_step": 0, "pending_progress": false, "new": false})",
                     "mission_101"}}) {
        for (const int refreshAt : {-1, 1, 10, 25}) {
            SCOPED_TRACE(std::string(variant) + ", refreshed at the slide's frame " + std::to_string(refreshAt));
            const std::string player = Player("", std::string(R"(, "missions": [)") + missions + "]");
            variant == std::string("dragons") ? OpenMap(player) : OpenNarrativeMap(player);
            const Ref<BaseMissionsPopup> popup = OpenPopup(variant, BaseMissionsPopup::MissionTab::MISSIONS);
            const Ref<BaseMissionManager> manager = variant == std::string("dragons")
                                                        ? Ref<BaseMissionManager>(hub->MapCoreManager->MissionManager)
                                                        : Ref<BaseMissionManager>(hub->MapManager->MissionManager);
            RunFrames(2);
            const std::optional<float> row = CardFromTheListsEdge(popup, done);
            ASSERT_TRUE(row);
            int sliding = 0;
            float last = *row;
            for (int frame = 0; frame < 300 && popup; ++frame) {
                RunFrames(1);
                const std::optional<float> at = CardFromTheListsEdge(popup, done);
                if (!at) {
                    break;
                }
                if (*at >= *row - 1) {
                    if (sliding > 0) {
                        ADD_FAILURE() << "the card back in its row at frame " << sliding << " of its slide";
                        break;
                    }
                    continue;
                }
                EXPECT_LT(*at, last) << "frame " << sliding << " of the slide";
                last = *at;
                // As a mission's step, done elsewhere, is told to the open list.
                if (++sliding == refreshAt) {
                    manager->OnCompleteMissionSuccess.Raise(false);
                }
            }
            EXPECT_GE(sliding, 20) << "the card slid out over about half a second";
            RunSeconds(1);
            ASSERT_TRUE(popup);
            for (const char* name : {"mission_8", "mission_102"}) {
                if (const std::optional<float> at = CardFromTheListsEdge(popup, name)) {
                    EXPECT_NEAR(*at, *row, 1) << name << " in its row";
                }
            }
            EXPECT_FALSE(CardFromTheListsEdge(popup, done)) << "the done mission's card is gone";
            popup->OnClose();
            RunFrames(5);
        }
    }
}

// A card that has slid out stands back in its row by the time its slide's end is told, before the list is rebuilt: a
// window that closes as its mission ends, as the first mission's egg closes it, shows no card half out at the list's
// left edge as it goes.
TEST_F(MissionsPopupUprightOnMapTest, ACardThatSlidOutIsBackInItsRowWhenItsSlideEnds) {
    OpenMapWithTwoMissions("narrative", false);
    const Ref<BaseMissionsPopup> popup = OpenPopup("narrative", BaseMissionsPopup::MissionTab::MISSIONS);
    RunSeconds(1);
    const std::vector<Ref<MissionCell>> cards = popup->GetComponentsInChildren<MissionCell>();
    ASSERT_FALSE(cards.empty());
    const std::string name = cards.front()->Entity()->Name();
    const std::optional<float> row = CardFromTheListsEdge(popup, name);
    ASSERT_TRUE(row);
    std::optional<float> atTheEnd;
    cards.front()->TriggerCompletedAnimation(Callback<>(popup, [&] { atTheEnd = CardFromTheListsEdge(popup, name); }));
    RunSeconds(0.25f);
    EXPECT_LT(CardFromTheListsEdge(popup, name).value_or(*row), *row - 100) << "halfway out";
    RunSeconds(0.5f);
    ASSERT_TRUE(atTheEnd);
    EXPECT_NEAR(*atTheEnd, *row, 1);
}

} // namespace

// A list open while the screen turns lays its cells out as one opened on the new shape: upright the name beside the
// portrait has the room that the narrower button and the smaller icon leave it, and across its room comes back.
TEST_F(MissionsPopupUprightOnMapTest, ACellTurnedWithItsListOpenGivesTheNameTheRoomOfTheNewShape) {
    OpenMapWithTwoMissions("narrative", false);
    const auto titleWidth = [] {
        const Ref<VelderEntity> listed = VelderEntity::Find("mission_1");
        return listed ? listed->GetTransform()->Find("Title").As<RectTransform>()->Size().x : 0.f;
    };
    const auto openedOn = [&](int width, int height) {
        Screen::SetResolution(width, height);
        const Ref<BaseMissionsPopup> popup = OpenPopup("narrative", BaseMissionsPopup::MissionTab::MISSIONS);
        RunSeconds(1);
        const float opened = titleWidth();
        popup->OnClose();
        RunFrames(5);
        return opened;
    };
    const float across = openedOn(1280, 720);
    const float upright = openedOn(720, 1280);
    ASSERT_GT(upright, 0);
    ASSERT_GT(across, 0);
    const Ref<BaseMissionsPopup> popup = OpenPopup("narrative", BaseMissionsPopup::MissionTab::MISSIONS);
    RunSeconds(1);
    Screen::SetResolution(1280, 720);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(titleWidth(), across);
    Screen::SetResolution(720, 1280);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(titleWidth(), upright);
    popup->OnClose();
    RunFrames(5);
}

// Every mission's name in the dragons map's cell, in English and in Spanish, at the seven shapes, with the egg that it
// gives and, where it gives none, without: the name stands inside its box in two lines at most, clear of the icon, the
// egg and the button, ends no line on a small word nor leaves one alone, and keeps most of its letters' size. Where no
// egg stands beside it, it takes the room up to the button: upright, "Construye un hábitat de naturaleza" had read in
// three lines at two thirds of the size in the egg's empty place.
TEST_F(MissionsPopupUprightOnMapTest, EveryMissionsNameReadsInTheDragonsMapsCellAtEveryShape) {
    OpenMapWithTwoMissions("dragons", false);
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>();
    const auto localization = Services::Resolve<Tessaro::Locale::Localization>();
    InEachShapeAndLanguage("dragons", [&](const std::string& where) {
        const Ref<VelderEntity> listed = VelderEntity::Find("mission_101");
        ASSERT_TRUE(listed) << where;
        const Ref<MissionCoreCell> cell = listed->GetComponent<MissionCoreCell>();
        const Ref<Label> title = cell->GetTransform()->Find("Title")->Entity()->GetComponent<Label>();
        int checked = 0;
        for (int id = 101; const Ref<MissionTypeModel> row = config->Missions->GetMissionById(id); ++id, ++checked) {
            MissionCoreCellItemModel item;
            item.Id = id;
            item.Name = localization->Get(row->Name);
            item.MissionIcon = row->Icon;
            if (row->ReceiveAnEgg >= 1) {
                item.DragonTypeModelReward = config->Dragons->GetDragonTypeById(row->ReceiveAnEgg);
            }
            cell->UpdateView(item);
            RunFrames(1);
            const std::string seen =
                where + ", \"" + item.Name + "\"" + (item.DragonTypeModelReward ? " beside the egg" : "");
            const Ref<RectTransform> box = title->GetComponent<RectTransform>();
            const Rect area = RectTransformUtility::ScreenRect(*box);
            EXPECT_LE(title->Layout().LineCount(), 2) << seen;
            EXPECT_LE(title->Layout().Size().x, box->Size().x + 0.5f) << seen;
            EXPECT_LE(title->Layout().Size().y, box->Size().y + 0.5f) << seen;
            EXPECT_EQ(title->Layout().Flaws(), 0) << seen;
            EXPECT_GE(title->Layout().FontSize(), 0.85f * title->FontSize()) << seen;
            const Ref<VelderEntity> button = cell->GetComponentInChildren<ScrollViewMissionCoreCellButton>()->Entity();
            for (const Ref<VelderEntity>& other :
                 std::vector<Ref<VelderEntity>>{cell->GetTransform()->Find("Icon")->Entity(),
                                                cell->GetTransform()->Find("RewardEgg")->Entity(), button}) {
                if (other->IsActiveSelf()) {
                    EXPECT_FALSE(area.Overlaps(RectTransformUtility::ScreenRect(*other->GetComponent<RectTransform>())))
                        << seen << " over the " << other->Name();
                }
            }
        }
        EXPECT_GE(checked, 7) << where;
    });
}

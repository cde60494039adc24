#include "../../gui_test.h"
#include "../../languages.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/match3/view/dina_label.h"
#include "game/meta/text/zarn_text_utils.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Velder;

namespace {

using HudFitTest = Testing::GuiTest;

constexpr std::pair<int, int> kShapes[] = {{1280, 720},  {720, 1280},  {1080, 1920}, {1024, 768}, {2560, 1080},
                                           {2048, 1536}, {1536, 2048}, {1280, 800},  {800, 1280}, {540, 960}};

/// The level HUD's bar with the moves and the goals, shown with no level running; none when the HUD lacks it.
Ref<Transform> ShowTheBoardsBar(const Ref<VelderEntity>& hud) {
    const Ref<Transform> bar = hud ? hud->GetTransform()->Find("Top/Bar") : nullptr;
    if (bar) {
        // The moves' counter reads a running level, which there is none of here.
        bar->Find("Moves/Count")->Entity()->GetComponent<DinaLabel>()->SetEnabled(false);
        bar->Parent()->Entity()->SetActive(true);
    }
    return bar;
}

bool Inside(const Rect& area, int width, int height) {
    return area.x >= -0.5f && area.y >= -0.5f && area.XMax() <= static_cast<float>(width) + 0.5f &&
           area.YMax() <= static_cast<float>(height) + 0.5f;
}

// On both maps, at every shape of window, each of the HUD's buttons and counters lies inside the screen and clear of
// the others; its round buttons are at least a tenth of the shorter side across, about a finger, the counters'
// figures at least a fortieth of it high and their buy buttons take taps over a fourteenth of it, upright screens
// included, where the counters take two rows.
TEST_F(HudFitTest, TheMapsHudStaysInsideTheScreenAndAFingersSizeAtEveryShape) {
    // What a counter draws: its body, its icon and its button's picture, without the wider reach of the button's taps.
    const auto drawnArea = [](const Ref<Transform>& counter) {
        Rect area = ScreenArea(counter, false);
        for (const char* part : {"Icon", "Plus"}) {
            if (const Ref<Transform> found = counter->Find(part); found && found->Entity()->IsActiveSelf()) {
                const Rect drawn = ScreenArea(found, false);
                area = Rect::MinMax(Vector2::Min({area.x, area.y}, {drawn.x, drawn.y}),
                                    Vector2::Max({area.XMax(), area.YMax()}, {drawn.XMax(), drawn.YMax()}));
            }
        }
        return area;
    };
    for (const char* path : {"GUI_HUD", "GUI_HUDCore"}) {
        const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>(path));
        ASSERT_TRUE(hud) << path;
        const Ref<Transform> root = hud->GetTransform();
        const Ref<Transform> buttons = root->Find("Buttons");
        const Ref<Transform> bar = root->Find("ResourceBar");
        ASSERT_TRUE(buttons && bar) << path;
        // Those that the features reveal later too.
        for (const Ref<Transform>& button : buttons->Children()) {
            button->Entity()->SetActive(true);
        }
        for (const auto& [width, height] : kShapes) {
            Screen::SetResolution(width, height);
            RunFrames(1);
            const std::string shape = std::string(path) + " at " + std::to_string(width) + "x" + std::to_string(height);
            const float shorter = static_cast<float>(std::min(width, height));
            std::vector<std::pair<std::string, Rect>> parts;
            for (const Ref<Transform>& button : buttons->Children()) {
                const Rect area = ScreenArea(button, false);
                parts.emplace_back(button->Entity()->Name(), area);
                if (button->Find("Icon")) {
                    EXPECT_GE(std::min(area.width, area.height), shorter * 0.099f)
                        << button->Entity()->Name() << " " << shape;
                }
            }
            for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
                const Ref<Transform> found = bar->Find(counter);
                ASSERT_TRUE(found) << counter;
                parts.emplace_back(counter, ScreenArea(found, true));
                const Ref<RectTransform> label = found->Find("Label").As<RectTransform>();
                const float pixelsPerUnit = ScreenArea(label, false).height / label->GetRect().height;
                EXPECT_GE(label->GetComponent<Label>()->FontSize() * pixelsPerUnit, shorter / 40)
                    << counter << " " << shape;
                // Its buy button, which draws at some 35 pixels on a tablet across, takes a finger's tap from around
                // its picture.
                if (const Ref<Transform> plus = found->Find("Plus"); plus && plus->Entity()->IsActiveSelf()) {
                    const Rect reach = ScreenArea(plus, true);
                    EXPECT_GE(std::min(reach.width, reach.height), shorter / 14) << counter << "'s button " << shape;
                }
            }
            // The lives' "Full" under their counter reads as large as the counters' figures do, and stays clear of the
            // row below: on a 540x960 phone three quarters of the windows' body texts would be some 9 pixels high.
            // Where the counters take two rows it stands well above the lower one, by a third of a counter's height at
            // least, so that it reads as the lives' line and not as a heading over the stars.
            const Ref<Transform> full = bar->Find("Lives/Countdown");
            ASSERT_TRUE(full);
            full->Entity()->GetComponent<Label>()->SetText("Full");
            full->Entity()->SetActive(true);
            RunFrames(1);
            EXPECT_EQ(Testing::TextsSmallerThan(full->Entity(), shorter / 36), std::vector<std::string>{}) << shape;
            const Rect fullArea = ScreenArea(full, false);
            for (const char* below : {"Stars", "Food"}) {
                const Rect counter = drawnArea(bar->Find(below));
                EXPECT_FALSE(fullArea.Overlaps(counter)) << below << " " << shape;
                if (counter.YMax() <= fullArea.y) {
                    EXPECT_GE(fullArea.y - counter.YMax(), counter.height / 3)
                        << "\"Full\" over " << below << " " << shape;
                }
            }
            for (std::size_t one = 0; one < parts.size(); ++one) {
                EXPECT_TRUE(Inside(parts[one].second, width, height)) << parts[one].first << " " << shape;
                for (std::size_t other = one + 1; other < parts.size(); ++other) {
                    EXPECT_FALSE(parts[one].second.Overlaps(parts[other].second))
                        << parts[one].first << " and " << parts[other].first << " " << shape;
                }
            }
        }
        Screen::SetResolution(1280, 720);
        Destroy(hud);
        RunFrames(1);
    }
}

// The board's bar, at every shape: the pause button, the moves and the goals (or the gold that takes their place) lie
// inside the screen and clear of one another, upright too, and stand where a 16:9 screen shows them; the pause menu
// lies inside the screen, clear of the moves and of the board's area. Upright, where the board spans the screen's
// width, the double airplane's planes wait above it: beside it, they would stand over its edge cells.
TEST_F(HudFitTest, TheBoardsBarKeepsItsPartsApartAndInsideTheScreenAtEveryShape) {
    const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
    const Ref<Transform> bar = ShowTheBoardsBar(hud);
    ASSERT_TRUE(bar);
    const Ref<Transform> pauseMenu = hud->GetTransform()->Find("DropDownPause");
    pauseMenu->Entity()->SetActive(true);
    const Ref<Transform> board = hud->GetTransform()->Find("Top/FieldArea");
    const Ref<Transform> planes[] = {hud->GetTransform()->Find("Airplanes/Left"),
                                     hud->GetTransform()->Find("Airplanes/Right")};
    for (const Ref<Transform>& place : planes) {
        place->Entity()->SetActive(true);
    }
    for (const auto& [width, height] : kShapes) {
        Screen::SetResolution(width, height);
        // The areas that follow their parents' shape take it at the end of the frame after the screen's.
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        for (const char* panel : {"Goals", "Gold"}) {
            const Rect pause = ScreenArea(bar->Find("PauseButton"), false);
            const Rect moves = ScreenArea(bar->Find("Moves"), false);
            const Rect other = ScreenArea(bar->Find(panel), false);
            for (const Rect& part : {pause, moves, other}) {
                EXPECT_TRUE(Inside(part, width, height)) << panel << " " << shape;
            }
            EXPECT_FALSE(pause.Overlaps(moves)) << shape;
            EXPECT_FALSE(moves.Overlaps(other)) << panel << " " << shape;
            if (width == 1280 && height == 720) {
                EXPECT_NEAR(moves.Center().x, 640 - 300, 0.01f);
                EXPECT_NEAR(other.Center().x, 640 + 120, 0.01f) << panel;
            }
        }
        // The pause menu drops below the button; upright the moves stand over its left part, and its top keeps clear of
        // their foot.
        const Rect menu = ScreenArea(pauseMenu, false);
        const Rect moves = ScreenArea(bar->Find("Moves"), false);
        EXPECT_TRUE(Inside(menu, width, height)) << shape;
        if (menu.XMax() > moves.x) {
            EXPECT_GE(moves.y - menu.YMax(), static_cast<float>(std::min(width, height)) * 0.004f)
                << "the pause menu keeps clear of the moves above it at " << shape;
        }
        // Upright the board spans the width, below the menu; across it is fitted to the area's height and stands
        // clear of the menu at the screen's middle.
        if (height > width) {
            const Rect field = ScreenArea(board, false);
            EXPECT_FALSE(menu.Overlaps(field)) << "the pause menu over the board at " << shape;
            for (const Ref<Transform>& place : planes) {
                const Rect plane = ScreenArea(place, false);
                EXPECT_TRUE(Inside(plane, width, height)) << place->Entity()->Name() << " " << shape;
                EXPECT_GE(plane.y, field.YMax()) << place->Entity()->Name() << " plane over the board at " << shape;
                EXPECT_FALSE(plane.Overlaps(ScreenArea(bar->Find("Goals"), false))) << shape;
            }
        }
    }
    Screen::SetResolution(1280, 720);
    Destroy(hud);
    RunFrames(1);
}

// On a 540x960 phone, where the board's bar is drawn smallest against the screen, its words read at 16 pixels or more
// in every language: Spanish "Movimientos", shrunk into the room that "Moves" has over the count, would read at 13.
TEST_F(HudFitTest, TheBoardsBarReadsAtSixteenPixelsOnASmallPhoneInEveryLanguage) {
    Screen::SetResolution(540, 960);
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
        const Ref<Transform> bar = ShowTheBoardsBar(hud);
        ASSERT_TRUE(bar);
        RunFrames(2);
        EXPECT_EQ(Testing::TextsSmallerThan(bar->Entity(), 16), std::vector<std::string>{}) << language;
        Destroy(hud);
        RunFrames(1);
    });
    Screen::SetResolution(1280, 720);
}

// The word over the moves' count keeps clear of its wooden panel's sides, by a tenth of the panel's height at least, in
// every language and at every shape: upright, where it stands larger, Spanish "Movimientos" comes nearest them.
TEST_F(HudFitTest, TheMovesWordKeepsClearOfItsPanelsSidesInEveryLanguage) {
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
        const Ref<Transform> bar = ShowTheBoardsBar(hud);
        ASSERT_TRUE(bar);
        const Ref<Label> caption = bar->Find("Moves/Caption")->Entity()->GetComponent<Label>();
        for (const auto& [width, height] : kShapes) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Rect panel = ScreenArea(bar->Find("Moves"), false);
            EXPECT_LE(Testing::TextWidthOnScreen(caption) + 2 * 0.1f * panel.height, panel.width)
                << language << ": " << caption->Text() << " at " << width << "x" << height;
        }
        Destroy(hud);
        RunFrames(1);
    });
    Screen::SetResolution(1280, 720);
}

// The missions' and the news' count badges widen into a pill for a long count, as a booster's does, rather than squeeze
// two digits and run three over their round edge; a single digit keeps the round badge as it was. The count is shown
// whole at its own size, on both maps.
TEST_F(HudFitTest, TheMissionsAndNewsBadgesWidenForALongCountAndKeepTheirRoundSizeForAShortOne) {
    const std::pair<const char*, const char*> badges[] = {{"GUI_HUDCore", "Buttons/MissionsButton/Badge/Label"},
                                                          {"GUI_HUDCore", "Buttons/NewsButton/Badge/BadgeText"},
                                                          {"GUI_HUD", "Buttons/NewsButton/Badge/BadgeText"}};
    for (const auto& [path, text] : badges) {
        const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>(path));
        ASSERT_TRUE(hud) << path;
        const Ref<Transform> found = hud->GetTransform()->Find(text);
        ASSERT_TRUE(found) << text;
        const Ref<RectTransform> badge = found->Parent().As<RectTransform>();
        found->Parent()->Parent()->Entity()->SetActive(true);
        // Without a player the button hides its badge as it starts.
        RunFrames(1);
        badge->Entity()->SetActive(true);
        const Ref<Label> label = found->Entity()->GetComponent<Label>();
        for (const int count : {7, 42, 999, 12345}) {
            SCOPED_TRACE(std::string(path) + " " + text + " " + std::to_string(count));
            label->SetText(std::to_string(count));
            RunFrames(1);
            const Rect inside = label->GetRectTransform()->GetRect();
            EXPECT_EQ(badge->Size().y, 36);
            if (count < 10) {
                EXPECT_EQ(badge->Size().x, 36);
                EXPECT_EQ(inside.width, 26);
            } else {
                EXPECT_EQ(badge->Size().x, std::max(36.0f, label->PreferredWidth() + 10));
            }
            EXPECT_GE(inside.width, label->PreferredWidth());
            EXPECT_EQ(inside.height, 30);
        }
        Destroy(hud);
        RunFrames(1);
    }
}

// Under the feature buttons of either map their state lines keep apart, in every language and at every shape, the
// longest that each shows beside the others: upright in Spanish the breeding's "Esperando" and the hatchery's "Recoger"
// would meet and read as one word.
TEST_F(HudFitTest, TheFeatureButtonsStateLinesKeepApartInEveryLanguage) {
    const std::pair<const char*, const char*> maps[] = {{"GUI_HUD", "Buttons/WyrmhallButton/Count"},
                                                        {"GUI_HUDCore", "Buttons/DragonButton/Info"}};
    for (const auto& [path, dragons] : maps) {
        const Ref<VelderEntity> hud = Instantiate(Resources::Load<VelderEntity>(path));
        ASSERT_TRUE(hud) << path;
        const Ref<Transform> root = hud->GetTransform();
        for (const Ref<Transform>& button : root->Find("Buttons")->Children()) {
            button->Entity()->SetActive(true);
        }
        // Without a player the buttons hide their lines as they start.
        RunFrames(1);
        const std::vector<Ref<Transform>> lines = {root->Find(dragons), root->Find("Buttons/BreedingButton/Info"),
                                                   root->Find("Buttons/HatchingButton/Info")};
        for (const Ref<Transform>& line : lines) {
            ASSERT_TRUE(line) << path;
            line->Entity()->SetActive(true);
        }
        Testing::InEachLanguage([&](const std::string& language) {
            const std::string texts[] = {"18 / 18", ZarnTextUtils::GetText("LID_HUD_BREEDING_WAITING"),
                                         ZarnTextUtils::GetText("LID_HUD_BREEDING_COLLECT")};
            for (std::size_t i = 0; i < lines.size(); ++i) {
                lines[i]->Entity()->GetComponent<Label>()->SetText(texts[i]);
            }
            for (const auto& [width, height] : kShapes) {
                Screen::SetResolution(width, height);
                RunFrames(1);
                const std::string shape = std::string(path) + " in " + language + " at " + std::to_string(width) + "x" +
                                          std::to_string(height);
                // Where each line's letters reach across, around the middle of its place.
                std::vector<std::pair<float, float>> reach;
                for (const Ref<Transform>& line : lines) {
                    const Ref<RectTransform> rect = line.As<RectTransform>();
                    const Rect area = ScreenArea(line, false);
                    const float half =
                        line->Entity()->GetComponent<Label>()->Layout().Size().x * (area.height / rect->Size().y) / 2;
                    reach.emplace_back(area.Center().x - half, area.Center().x + half);
                }
                const float gap = static_cast<float>(std::min(width, height)) / 100;
                for (std::size_t i = 0; i + 1 < reach.size(); ++i) {
                    EXPECT_GE(reach[i + 1].first - reach[i].second, gap)
                        << texts[i] << " and " << texts[i + 1] << " " << shape;
                }
            }
        });
        Screen::SetResolution(1280, 720);
        Destroy(hud);
        RunFrames(1);
    }
}

} // namespace

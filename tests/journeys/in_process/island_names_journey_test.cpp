#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/map/buildings/hatching_building.h"
#include "game/meta/map/camera/base_camera_controller.h"
#include "game/meta/map/camera/camera_manager.h"
#include "launcher/driver/screen_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;
using Testing::ShapeName;

constexpr Vector2 kShapes[] = {{720, 1280},  {1080, 1920}, {1280, 720}, {1024, 768},  {1680, 720},
                               {1536, 2048}, {800, 1280},  {540, 960},  {2048, 1536}, {1280, 800}};

/// The HUD's buttons and counters on the dragons map.
constexpr const char* kHud[] = {
    "GUI_HUDCore/ResourceBar", "SettingsButton", "MissionsButton", "NewsButton", "DragonButton",
    "BreedingButton",          "HatchingButton", "BattleButton"};

/// The parts of a locked island's sign that the HUD may cover, and those that fade with the whole sign.
constexpr const char* kCoverable[] = {"Name", "Padlock", "Reward", "Progress"};
constexpr const char* kFaded[] = {"Clouds", "Name", "Reward", "Progress"};

/// Checks that no part of a locked island's sign shows under the HUD, nor beside a part that it covers; says how many
/// signs were hidden under it.
int ExpectNoSignUnderTheHud(const std::string& where) {
    int hidden = 0;
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
        const Ref<Transform> sign = name->GetTransform()->Parent();
        const auto part = [&](const char* called) {
            const Ref<Transform> found = sign->Find(called);
            return found ? found->Entity() : nullptr;
        };
        bool covered = false;
        for (const char* coverable : kCoverable) {
            const Rect area = OnScreen(part(coverable));
            for (const char* widget : kHud) {
                const Ref<VelderEntity> button = Only(widget);
                covered = covered || (button && OnScreen(button).Overlaps(area));
            }
        }
        // A sign that reaches past the screen's edge fades as well.
        const Rect panel = OnScreen(sign->Entity());
        const Rect screen = Rect::MinMax({}, Screen::Size());
        const bool whole = screen.Holds(panel);
        for (const char* faded : kFaded) {
            const float alpha = part(faded)->GetComponent<CanvasGroup>()->alpha;
            if (covered) {
                EXPECT_EQ(alpha, 0) << ScreenReader::TextOf(name) << "'s " << faded << " under the HUD " << where;
            } else if (whole) {
                EXPECT_EQ(alpha, 1) << ScreenReader::TextOf(name) << "'s " << faded << " hidden in the clear " << where;
            }
        }
        hidden += covered ? 1 : 0;
    }
    return hidden;
}

/// A new player past the tutorials on the dragons map, past the terms and the news.
GameDriver& OnTheMap(InProcessJourney& journey) {
    GameDriver& game = journey.Start("dragons", journey.PastTheTutorials());
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    return game;
}

} // namespace

// A locked island's sign that the camera takes under the HUD's buttons or counters, panned by the player or centred
// on the hatchery's islet, fades out there, name, padlock, egg and counter together, and shows again once clear: at no
// shape does any of it show half under them, nor its padlock or counter where its name has gone.
TEST_F(InProcessJourney, ALockedIslandsSignFadesWhereTheHudCoversAnyOfItAndShowsAgainInTheClear) {
    windowSize = {720, 1280};
    GameDriver& game = OnTheMap(*this);
    int hidden = 0;
    for (const Vector2 shape : kShapes) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const std::string at = ShapeName(shape);
        hidden += ExpectNoSignUnderTheHud("as the map opens at " + at);
        // Pans that take the names to each edge and back.
        const Vector2 middle = shape * 0.5f;
        for (const Vector2 by : {Vector2{-0.3f, 0},
                                 {-0.3f, 0},
                                 {0.6f, 0.2f},
                                 {0.3f, 0.2f},
                                 {-0.6f, -0.6f},
                                 {0, 0.15f},
                                 {0, 0.15f},
                                 {0, 0.15f},
                                 {0, 0.15f},
                                 {0.2f, -0.6f}}) {
            game.Drag(middle, middle + Vector2{by.x * shape.x, by.y * shape.y});
            game.Run(1);
            hidden += ExpectNoSignUnderTheHud("panned at " + at);
        }
        // The hatchery tapped: the camera centres its islet above the building's menu.
        const Ref<HatchingBuilding> hatchery = FindObjectOfType<HatchingBuilding>();
        ASSERT_TRUE(hatchery);
        game.Tap(Camera::Main()->WorldToScreenPoint(hatchery->GetTransform()->Position()).XY());
        game.Run(1.5f);
        hidden += ExpectNoSignUnderTheHud("centred on the hatchery at " + at);
        game.Press(KeyCode::Escape);
        game.Run(3);
    }
    EXPECT_GT(hidden, 0) << "no pan took a sign under the HUD";
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// Where the picture, counter and egg of each locked island's sign lie on the screen, by the island's name, and
/// whether the sign shows.
struct Sign {
    std::string name;
    std::vector<Rect> parts;
    bool shown = false;
};

std::vector<Sign> Signs() {
    std::vector<Sign> signs;
    for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
        const Ref<Transform> sign = name->GetTransform()->Parent();
        Sign seen{ScreenReader::TextOf(name)};
        for (const char* part : {"Clouds", "Padlock", "Reward", "Progress"}) {
            seen.parts.push_back(OnScreen(sign->Find(part)->Entity()));
        }
        for (const char* faded : kFaded) {
            seen.shown = seen.shown || sign->Find(faded)->Entity()->GetComponent<CanvasGroup>()->alpha > 0;
        }
        signs.push_back(seen);
    }
    return signs;
}

} // namespace

// Upright, a locked island's sign reads at least as large as across on the same screen, at 720x1280 and 1080x1920, not
// 8 to 12 pixels tall, little more than half their size across. Across, the view stands back to show the hatchery's
// islet over the islands.
TEST_F(InProcessJourney, UprightALockedIslandsSignReadsAsLargeAsAcross) {
    windowSize = {1280, 720};
    GameDriver& game = OnTheMap(*this);
    for (const auto [width, height] : {std::pair{720, 1280}, {1080, 1920}}) {
        Screen::SetResolution(height, width);
        game.Run(1);
        const auto across = Signs();
        ASSERT_FALSE(across.empty());
        Screen::SetResolution(width, height);
        game.Run(1);
        for (const Sign& sign : Signs()) {
            for (const Sign& seen : across) {
                if (seen.name == sign.name) {
                    EXPECT_GT(sign.parts.front().height, seen.parts.front().height * 0.98f)
                        << sign.name << " upright at " << width << "x" << height;
                }
            }
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// At every shape and zoom, a pan that stops at either side of the map leaves no sign showing cut at the screen's edges:
// the sign stands whole on the screen, off it, or faded. A view a little narrower than the map cannot stop with both
// outer islands' signs whole, so that one at the far side stands off the screen or faded, upright zoomed out past 1.1,
// at 768x1024 as it opens, and across zoomed in to about 0.7. A zoom by the wheel after the pan keeps the view where a
// pan would stop it: zoomed out after a pan to one side, the view does not reach past that side until the next pan.
TEST_F(InProcessJourney, NoPanThatStopsAtASideOfTheMapShowsASignCut) {
    windowSize = {1280, 720};
    GameDriver& game = OnTheMap(*this);
    for (const Vector2 shape : {Vector2{720, 1280}, {1080, 1920}, {768, 1024}, {1280, 720}, {1024, 768}, {1680, 720}}) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const Ref<BaseCameraController> controller = FindObjectOfType<CameraManager>()->CurrentCamera();
        ASSERT_TRUE(controller);
        const Rect screen = Rect::MinMax({}, Screen::Size());
        for (const float zoom : {controller->MinZoom(), 0.7f, 1.f, 1.15f, controller->MaxZoom()}) {
            for (const float way : {-1.f, 1.f}) {
                const std::string where = std::string("a pan to the ") + (way < 0 ? "left" : "right") + " at zoom " +
                                          std::to_string(zoom) + " at " + ShapeName(shape);
                controller->DoZoom(zoom / controller->AccumZoom(), screen.Center(), false);
                controller->MovePosition({way * 100, 0, 0});
                game.Run(0.5f);
                for (const Sign& sign : Signs()) {
                    for (const Rect& part : sign.parts) {
                        EXPECT_TRUE(!sign.shown || screen.Holds(part) || !screen.Overlaps(part))
                            << sign.name << " cut where " << where << " stops: " << Testing::Describe(part);
                    }
                }
            }
        }
        // Stopped at the left side at the opening zoom, then zoomed out as far as the wheel goes.
        controller->DoZoom(1 / controller->AccumZoom(), screen.Center(), false);
        controller->MovePosition({-100, 0, 0});
        Input::Queue().MoveMouse(screen.Center());
        for (int notch = 0; notch < 6; ++notch) {
            Input::Queue().Scroll({0, -1});
            game.Run(0.1f);
        }
        EXPECT_NEAR(controller->AccumZoom(), controller->MaxZoom(), 1e-3f) << ShapeName(shape);
        const Vector3 zoomed = controller->GetTransform()->Position();
        controller->MovePosition({});
        EXPECT_NEAR((controller->GetTransform()->Position() - zoomed).Magnitude(), 0, 1e-3f)
            << "a pan of nothing moved the view that the wheel left at " << ShapeName(shape);
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// A locked island's name and its counter of dragons read at least as large as the HUD's counters, a fortieth of the
// screen's shorter side, on phones and tablets held either way, in English and in Spanish, its longer language, and the
// name's letters show whole on the screen, where the view stands back, at 4:3 and on a tablet, too. A name too long for
// that keeps to the width over its island rather than running past a tablet's left edge, and takes a second line there
// rather than shrinking to fit one, where "Alturas de la Tormenta" would read at 15.5 pixels at 4:3.
namespace {

class LockedIslandNamesJourney : public InProcessJourney, public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(LockedIslandNamesJourney, ReadAsLargeAsTheHudsCountersAndShowWhole) {
    const char* language = GetParam();
    GameDriver& game = Start("dragons", PastTheTutorials());
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    languages->SetCurrentLanguage(language);
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    for (const auto& [width, height] :
         {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {2048, 1536}, {720, 1280}, {1080, 2340}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        game.Run(1);
        const std::string at = std::string(language) + " at " + std::to_string(width) + "x" + std::to_string(height);
        const float counters = static_cast<float>(std::min(width, height)) / 40;
        int shown = 0;
        for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
            if (name->GetComponent<CanvasGroup>()->alpha <= 0) {
                continue;
            }
            ++shown;
            const Ref<Transform> sign = name->GetTransform()->Parent();
            const Rect box = OnScreen(name);
            const float letters = Testing::TextWidthOnScreen(name->GetComponent<Label>());
            EXPECT_EQ(Testing::TextsSmallerThan(name, counters), std::vector<std::string>{}) << at;
            EXPECT_LE(letters, box.width * 1.01f) << ScreenReader::TextOf(name) << " past its box " << at;
            EXPECT_EQ(Testing::TextsSmallerThan(sign->Find("Progress")->Entity(), counters), std::vector<std::string>{})
                << at;
            EXPECT_TRUE(box.Center().x - letters / 2 >= 0 && box.Center().x + letters / 2 <= Screen::Size().x)
                << ScreenReader::TextOf(name) << " past the screen's side " << at;
        }
        EXPECT_GT(shown, 0) << at;
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Languages, LockedIslandNamesJourney, ::testing::Values("en", "es"),
                         [](const ::testing::TestParamInfo<const char*>& language) { return language.param; });

namespace {

/// Shapes from 21:9 across to square, a pixel either side of it too.
constexpr Vector2 kAcrossToSquare[] = {{1280, 720}, {2560, 1080}, {1024, 768},  {1152, 864},  {1100, 900},
                                       {1000, 900}, {900, 900},   {1001, 1000}, {1000, 1000}, {1000, 1001}};

/// How far apart two areas stand on the screen, along the axis that parts them; below 0 where they overlap.
float Apart(const Rect& a, const Rect& b) {
    return std::max({b.x - a.XMax(), a.x - b.XMax(), b.y - a.YMax(), a.y - b.YMax()});
}

} // namespace

// From 21:9 across to square, a pixel either side of it too, the missions' and the news' buttons stand at least three
// quarters of a button away from every locked island's name, padlock, egg and counter, the counter's head among them,
// and a name that one line a little wider than its island holds reads on that line. On a square screen, where the
// view stands back and the signs' words stand larger beside the buttons, they had stood some forty pixels from Storm
// Heights' counter, and its name had taken two lines, "Storm / Heights": from 4:3 on they rise step by step to stand
// under the settings.
TEST_F(InProcessJourney, TheMissionsAndNewsStandClearOfTheLockedIslandsSignsUpToASquareScreen) {
    GameDriver& game = OnTheMap(*this);
    for (const Vector2 shape : kAcrossToSquare) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        const std::string at = ShapeName(shape);
        int shown = 0;
        for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
            if (name->GetComponent<CanvasGroup>()->alpha <= 0) {
                continue;
            }
            ++shown;
            const std::string island = ScreenReader::TextOf(name);
            // A name that a language makes longer than one line holds, "Alturas de la Tormenta", parts in two; how
            // it parts is the next journey's.
            const int lines = name->GetComponent<Label>()->Layout().LineCount();
            EXPECT_EQ(lines, Testing::PlayedLanguage() == "en" ? 1 : std::min(lines, 2)) << island << " at " << at;
            const Ref<Transform> sign = name->GetTransform()->Parent();
            // The name's letters, which stand in the middle of its box.
            const Rect box = OnScreen(name);
            const float letters = Testing::TextWidthOnScreen(name->GetComponent<Label>());
            std::vector<std::pair<std::string, Rect>> parts{
                {"name", Rect{box.Center().x - letters / 2, box.y, letters, box.height}}};
            for (const char* part : {"Padlock", "Reward", "Progress", "Progress/Dragons"}) {
                parts.emplace_back(part, OnScreen(sign->Find(part)->Entity()));
            }
            for (const auto& [part, area] : parts) {
                for (const char* button : {"MissionsButton", "NewsButton"}) {
                    const Rect hud = OnScreen(Only(button));
                    // A name's second line, its widest, may come to half a button of them.
                    const float clear = part == "name" && lines == 2 ? 0.5f : 0.75f;
                    EXPECT_GE(Apart(hud, area), hud.width * clear)
                        << button << " " << Testing::Describe(hud) << " by " << island << "'s " << part << " "
                        << Testing::Describe(area) << " at " << at;
                }
            }
        }
        EXPECT_GT(shown, 0) << at;
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// "Alturas de la Tormenta", too long for one line where the view stands back, parts as "Alturas / de la Tormenta" from
// 21:9 across to square, in a box a little wider than its island's where that takes it, never as "Alturas de / la
// Tormenta", which a square screen had shown, nor on a third line.
TEST_F(InProcessJourney, ALockedIslandsNameThatPartsKeepsItsSmallWordsWithTheWordAfterThem) {
    GameDriver& game = Start("dragons", PastTheTutorials());
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    languages->SetCurrentLanguage("es");
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    const int tail = static_cast<int>(std::u32string_view(U"de la Tormenta").size());
    int parted = 0;
    for (const Vector2 shape : kAcrossToSquare) {
        Screen::SetResolution(static_cast<int>(shape.x), static_cast<int>(shape.y));
        game.Run(1);
        for (const Ref<VelderEntity>& name : ScreenReader::FindAll("GUI_IslandLock_Core/Name")) {
            const Ref<Label> label = name->GetComponent<Label>();
            if (!label->Text().ends_with("de la Tormenta")) {
                continue;
            }
            const TextLayout layout = label->Layout();
            if (layout.LineCount() < 2) {
                continue;
            }
            ++parted;
            const int last = layout.CharacterCount() - 1;
            const int de = last - tail + 1;
            EXPECT_EQ(layout.LineCount(), 2) << ShapeName(shape);
            EXPECT_EQ(layout.Caret(de).y, layout.Caret(last).y) << "\"de la Tormenta\" parted at " << ShapeName(shape);
            EXPECT_NE(layout.Caret(de).y, layout.Caret(0).y) << "\"Alturas de\" on one line at " << ShapeName(shape);
        }
    }
    EXPECT_GT(parted, 0) << "the name parts somewhere from 21:9 to square";
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

namespace {

/// The characters before a byte of a text, as a laid-out text counts them.
int CharactersBefore(std::string_view text, size_t byte) {
    return static_cast<int>(std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class OpenedIslandsEggJourney : public InProcessJourney, public ::testing::WithParamInterface<const char*> {};

} // namespace

// The popup that gives an opened island's egg names the island in its title and says whose dragons left it with the
// island's name on one line, across and upright, in English and in Spanish: "The dragons of Storm / Heights left you
// this egg." had parted the name, and the fitted title "¡Nueva isla: Alturas / de la Tormenta!" too.
TEST_P(OpenedIslandsEggJourney, SaysTheIslandsNameOnOneLine) {
    const std::string language = GetParam();
    windowSize = {1280, 720};
    GameDriver& game = Start("dragons", ASixthDragonInTheHatchery());
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    languages->SetCurrentLanguage(language);
    game.Tap("Accept");
    game.Tap("NewsPopup(Clone)/Frame/Close");
    game.Run(1);
    game.Tap("HatchingButton");
    game.Tap("HatchingScreen/Button");
    game.Tap("N009_(island:002,building:31) - Map/Buildings/HabitatNature");
    game.Tap("Unlocked/Content/Continue");
    game.Tap("RenameDragonPopup(Clone)/Frame/Content/Confirm");
    ASSERT_TRUE(game.RunUntil(
        [] { return Only("DragonEggObtainedPopupCore(Clone)/Frame/Content/Description") != nullptr; }, 30));
    const std::string name = language == "en" ? "Storm Heights" : "Alturas de la Tormenta";
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        game.Run(1);
        const std::string at = language + " at " + std::to_string(width) + "x" + std::to_string(height);
        for (const char* text : {"Ribbon/Title", "Content/Description"}) {
            const Ref<Label> label =
                Only(std::string("DragonEggObtainedPopupCore(Clone)/Frame/") + text)->GetComponent<Label>();
            const size_t start = label->Text().find(name.substr(0, name.find(' ')));
            ASSERT_NE(start, std::string::npos) << label->Text() << " " << at;
            // Its spaces are no-break ones, as many characters as the spaces they stand for.
            const int first = CharactersBefore(label->Text(), start);
            const int last = first + CharactersBefore(name, name.size()) - 1;
            const TextLayout layout = label->Layout();
            EXPECT_EQ(layout.Caret(first).y, layout.Caret(last).y)
                << "\"" << label->Text() << "\" parts the name in " << layout.LineCount() << " lines " << at;
        }
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Languages, OpenedIslandsEggJourney, ::testing::Values("en", "es"),
                         [](const ::testing::TestParamInfo<const char*>& language) { return language.param; });

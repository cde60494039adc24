/*
 * Checks labels, buttons, script events, layout groups, progress bars, the intro and localized
 * members against real services instead of isolated widgets. The fixture puts a localization
 * manager and a script event processor into the installer's statics, writes a configuration that
 * names the installer, and then starts the services, in that order. Tests spawn widgets from YAML
 * below a common screen, act through taps, loads and frames, and read the results back. Scene
 * files for the intro tests are written before anything loads them.
 */
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/scriptevents/bridges/gui_control_bridge.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "framework/scriptevents/scripts/script_parsers.h"
#include "framework/scriptevents/scripts/script_step.h"
#include "framework/ui/control/intro/intro_screen_controller.h"
#include "framework/ui/control/layout/tq_layout_groups.h"
#include "framework/ui/control/text/localize_attribute.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/widgets/basic_progress_bar_controller.h"
#include "framework/ui/control/widgets/tq_button.h"
#include "input_test.h"
#include "test_localization.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::GUIControl;

namespace UiTests {

/// Binds the services that widgets look for.
struct WidgetServicesInstaller final : Dependency::Installer {
    // Binds interfaces to instances that already exist, so the widgets and the tests work on the
    // same objects.
    void InstallBindings(Dependency::IBindingContainer& container) override {
        container.Bind<Locale::ILocalizationManager>().ToInstance(localization);
        container.Bind<ScriptEvents::IScriptEventProcessor>().ToInstance(scripts);
    }

    // Static because the installer is created from its type name in YAML, which leaves the test no
    // instance to hand values to. Both must be filled before the services start, and each fixture
    // replaces those of the test before it.
    static inline Ref<TestLocalization> localization;
    static inline Ref<ScriptEvents::ScriptEventProcessor> scripts;
};
VELDER_REGISTER(WidgetServicesInstaller);

} // namespace UiTests

namespace {

using namespace UiTests;

// Each test gets fresh services and a table with three keys.
class Widgets : public InputTest {
protected:
    Widgets() {
        WidgetServicesInstaller::localization = Make<TestLocalization>();
        WidgetServicesInstaller::scripts = Make<ScriptEvents::ScriptEventProcessor>();
        // Has to be written before the services start, since it is what makes them run the
        // installer above.
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - Installers/EventSystemsIntaller
  - { type: WidgetServicesInstaller, _isGlobal: true }
)");
        // Called for its effect, not its result: the first access sets up the bindings.
        Dependency::Services::Instance();
        localization = WidgetServicesInstaller::localization;
        localization->Load({{"HELLO", "Hello"}, {"GREET", "Hi {0}, {1} coins"}, {"BRACES", "{0} stays"}});
        RunFrames(1);
    }

    // The argument is pasted straight after "children:", so it must begin with a line break and
    // indent its entries by at least one space. A frame runs before the return, so callers see
    // widgets that have already started and translated their keys.
    Ref<VelderEntity> Screen(const std::string& children) {
        const Ref<VelderEntity> screen = Spawn("base: Widgets/Screen\nchildren:" + children);
        RunFrames(1);
        return screen;
    }

    Ref<TestLocalization> localization;
};

TEST_F(Widgets, KeyedLabelsFollowTheirKeysParametersAndCase) {
    const Ref<VelderEntity> screen = Screen(R"(
  Pro: { Label: { text: before }, ZarnTextPro: { Key: GREET, Parameters: [Ada, "3"], Effect: ToUpper } }
  Plain: { TQText: { text: kept } }
  Keyed: { TQText: { Key: HELLO, Effect: ToLower } })");
    const auto pro = screen->GetTransform()->Find("Pro")->Entity()->GetComponent<ZarnTextPro>();
    const auto plain = screen->GetTransform()->Find("Plain")->Entity()->GetComponent<TQText>();
    const auto keyed = screen->GetTransform()->Find("Keyed")->Entity()->GetComponent<TQText>();
    // Parameters go in before the case changes: "Hi {0}, {1} coins" becomes "Hi Ada, 3 coins" and
    // then capitals throughout, the name included. The label's own text, "before", is lost.
    EXPECT_EQ(pro->Text(), "HI ADA, 3 COINS");
    // Without a key there is nothing to look up, so the written text stays, here and after the
    // next load.
    EXPECT_EQ(plain->Text(), "kept");
    EXPECT_EQ(keyed->Text(), "hello");

    // A given text shows until the next translation arrives.
    pro->SetText("Loading");
    // A text set directly skips the effect; ToUpper would have made it "LOADING".
    EXPECT_EQ(pro->Text(), "Loading");
    // Keyed labels change within this call, with no frame in between. The load also replaces the
    // whole table, so BRACES is gone from here on.
    localization->Load({{"GREET", "Hola {0}, {1} monedas"}, {"HELLO", "Hola"}});
    EXPECT_EQ(pro->Text(), "HOLA ADA, 3 MONEDAS");
    EXPECT_EQ(keyed->Text(), "hola");
    EXPECT_EQ(plain->Text(), "kept");

    // Setting a key alone drops the earlier parameters and effect, which is why the placeholders
    // stay visible and the case is untouched.
    pro->SetKey("GREET");
    EXPECT_EQ(pro->Text(), "Hola {0}, {1} monedas");
    // The last load left this key out, so the label falls back to showing the key itself.
    pro->SetKey("BRACES", {}, TextEffect::None);
    EXPECT_EQ(pro->Text(), "BRACES");
    // Clear forgets the key as well as the text; otherwise Refresh would bring the key back.
    pro->Clear();
    pro->Refresh();
    EXPECT_EQ(pro->Text(), "");

    // The culture of the chosen language decides the case.
    localization->culture = {"tr-TR"};
    // The key is set while the table does not know it yet, and the load that follows supplies its
    // text. Turkish casing turns a small i into a dotted capital, where other cultures give a
    // plain I.
    keyed->SetKey("I", TextEffect::ToUpper);
    localization->Load({{"I", "ii"}});
    EXPECT_EQ(keyed->Text(), "\xC4\xB0\xC4\xB0");
}

TEST_F(Widgets, LabelsThatFollowTheDevicesLanguageDoNotChangeWithLoads) {
    // Must be set before the screen is spawned, because the label is translated during its first
    // frame.
    localization->deviceLanguage = true;
    const Ref<VelderEntity> screen = Screen("\n  Pro: { Label: {}, ZarnTextPro: { Key: HELLO } }");
    const auto pro = screen->GetTransform()->Find("Pro")->Entity()->GetComponent<ZarnTextPro>();
    EXPECT_EQ(pro->Text(), "Hello");
    localization->Load({{"HELLO", "Hola"}});
    // The table now says "Hola", but a label bound to the device's language does not react to
    // loads.
    EXPECT_EQ(pro->Text(), "Hello");
}

TEST_F(Widgets, AKeyedLabelWithoutATableOfKeysKeepsItsTextUntilItIsRefreshed) {
    localization->table = nullptr;
    const Ref<VelderEntity> screen = Screen("\n  Pro: { Label: { text: Welcome }, ZarnTextPro: { Key: HELLO } }");
    const auto pro = screen->GetTransform()->Find("Pro")->Entity()->GetComponent<ZarnTextPro>();
    // At the start a missing table leaves the written text alone, so players see "Welcome" and not
    // a bare key.
    EXPECT_EQ(pro->Text(), "Welcome");
    // An explicit refresh goes ahead without a table and ends at the key.
    pro->Refresh();
    EXPECT_EQ(pro->Text(), "HELLO");
}

/// Hears the buttons' script events.
class ClickListener final : public Object {
public:
    // Expects a dictionary that holds button_id. Every call appends, so the size of the list also
    // counts the events.
    void OnClick(const Ref<Attributes::Attr>& arguments) {
        ids.push_back(arguments.As<Attributes::AttrDic>()->GetValue("button_id")->ToString());
    }
    std::vector<std::string> ids;
};

class RefusingButton final : public TQButton {
public:
    // Lets a test switch touches off while the button stays active and in place.
    bool CanHandleTouch() override { return allowed; }
    bool allowed = true;
};
VELDER_REGISTER(RefusingButton);

TEST_F(Widgets, AButtonClickAlsoRaisesAScriptEventWithTheNameItStartedWith) {
    const Ref<VelderEntity> screen = Screen(R"(
  Play: { Image: {}, RefusingButton: {} })");
    const Ref<VelderEntity> play = screen->GetTransform()->Find("Play")->Entity();
    const auto button = play->GetComponent<RefusingButton>();
    int clicks = 0;
    Object owner;
    button->onClick.Add(&owner, [&] { ++clicks; });
    const auto listener = Make<ClickListener>();
    WidgetServicesInstaller::scripts->RegisterHandler("event_condition_click", {listener, &ClickListener::OnClick});

    // Renamed after its first frame; the event must still carry "Play", since scripts refer to the
    // name that the scene gave.
    play->SetName("Renamed");
    // The middle of a 1280 by 720 screen, where a widget without a position of its own lies.
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(listener->ids, std::vector<std::string>{"Play"});

    // A refused touch must raise neither the click nor the script event, so both counts stay at 1.
    button->allowed = false;
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(listener->ids.size(), 1u);

    button->allowed = true;
    BaseEventData submit(nullptr);
    // Submitting calls the click listeners but raises no script event: clicks goes to 2 while the
    // list of ids stays at 1.
    button->OnSubmit(submit);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(listener->ids.size(), 1u);
}

TEST_F(Widgets, TheDefaultScriptHandlerHearsButtonsAndViewsByTheirNames) {
    const Ref<ScriptEvents::ScriptEventProcessor> scripts = WidgetServicesInstaller::scripts;
    // The bridge and the handler must be in place before the screen is spawned, because the awake
    // event is raised while it comes up.
    scripts->RegisterBridge(Make<ScriptEvents::GUIControlBridge>());
    std::vector<std::string> heard;
    Object owner;
    // Registered without an event name, this handler hears events of any name.
    scripts->RegisterHandler(ScriptEvents::IScriptEventProcessor::EventHandler{
        &owner, [&](const std::string& name, const Ref<Attributes::Attr>& arguments) {
            if (!name.empty()) {
                heard.push_back(name + ' ' + (arguments ? arguments->ToString() : std::string()));
            }
        }});
    const Ref<VelderEntity> screen = Screen(R"(
  Play: { Image: {}, TQButton: {} }
  Note: { UIViewController: {} })");
    // The view has no parent and so shows itself: awake, Appearing and Shown all arrive during the
    // frame that Screen runs. The button adds nothing until it is tapped.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "event.gui.controller_awake Tessaro.GUIControl.UIViewController",
                         "event.gui.controller_state_change {controller = Tessaro.GUIControl.UIViewController, "
                         "state = Appearing}",
                         "event.gui.controller_state_change {controller = Tessaro.GUIControl.UIViewController, "
                         "state = Shown}",
                     }));
    // Forgets the events of the start, so that the next list holds just the hide and the tap, in
    // that order.
    heard.clear();
    screen->GetTransform()->Find("Note")->Entity()->GetComponent<UIViewController>()->Hide();
    Tap({640, 360});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "event.gui.controller_state_change {controller = Tessaro.GUIControl.UIViewController, "
                         "state = Disappearing}",
                         "event.gui.controller_state_change {controller = Tessaro.GUIControl.UIViewController, "
                         "state = Hidden}",
                         "event_condition_click {button_id = Play}",
                     }));
}

TEST_F(Widgets, AScriptStepWaitingForAButtonsNameGoesOnWhenThatButtonIsClicked) {
    const Ref<VelderEntity> screen = Screen(R"(
  Shop: { Image: {}, TQButton: {}, RectTransform: { localPosition: [-300, 0, 0] } }
  Play: { Image: {}, TQButton: {} })");
    // The first step waits for an event whose button_id is Play; the second has no condition and
    // passes as soon as it is reached.
    const auto script =
        Make<ScriptEvents::Script>(WidgetServicesInstaller::scripts,
                                   ScriptEvents::ScriptModelParser().Parse(Attributes::JsonAttrParser().ParseString(R"([
            {"name": "point_at_play", "forward": {"type": "args", "value": {"button_id": "Play"}}},
            {"name": "played"}])")));
    bool finished = false;
    Object owner;
    script->Run({&owner, [&] { finished = true; }});
    // The script must be waiting at its first step, or the taps below would prove nothing.
    ASSERT_EQ(script->CurrentStepNum, 0);

    std::vector<std::string> clicked;
    screen->GetTransform()->Find("Shop")->Entity()->GetComponent<TQButton>()->onClick.Add(
        &owner, [&] { clicked.push_back("Shop"); });
    // Shop lies 300 left of the middle, 640 - 300 = 340. Its click reaches its own listener, but
    // the name does not match and the script stays where it is.
    Tap({340, 360});
    EXPECT_EQ(clicked, std::vector<std::string>{"Shop"});
    EXPECT_EQ(script->CurrentStepNum, 0);
    EXPECT_FALSE(finished);
    // The matching click ends the first step, and the second follows at once, so the script
    // finishes within this call.
    Tap({640, 360});
    EXPECT_TRUE(finished);
}

TEST_F(Widgets, ReversedGroupsPlaceTheirFirstChildAtTheFarEnd) {
    const Ref<VelderEntity> screen = Screen(R"(
  Row:
    RectTransform: { size: [600, 100] }
    TQHorizontalLayoutGroup: { direction: RightToLeft, childAlignment: UpperLeft, padding: 10, spacing: 5,
                               childForceExpandWidth: false, childForceExpandHeight: false,
                               childControlWidth: false, childControlHeight: false }
    children:
      A: { RectTransform: { size: [100, 40] } }
      B: { RectTransform: { size: [50, 40] } }
  Column:
    RectTransform: { size: [100, 400], position: [300, 0] }
    TQVerticalLayoutGroup: { direction: BottomToTop, childAlignment: UpperCenter, padding: 10, spacing: 5,
                             childForceExpandWidth: false, childForceExpandHeight: false,
                             childControlWidth: false, childControlHeight: false }
    children:
      A: { RectTransform: { size: [80, 30] } }
      B: { RectTransform: { size: [80, 60] } }
  Empty: { RectTransform: { size: [100, 100] }, TQVerticalLayoutGroup: { padding: [3, 4, 5, 6] } })");
    // Lays the groups out now instead of waiting for a frame.
    Canvas::ForceUpdateCanvases();
    // Gives a child's offset from the lower left corner of its parent, with y growing upwards, so
    // the numbers do not depend on where the group lies on the screen.
    const auto local = [&](const std::string& path) {
        const auto rect = screen->GetTransform()->Find(path).As<RectTransform>();
        const auto parent = rect->Parent().As<RectTransform>();
        const Rect inParent = RectTransformUtility::ScreenRect(*rect);
        const Rect whole = RectTransformUtility::ScreenRect(*parent);
        return Vector2{inParent.x - whole.x, inParent.y - whole.y};
    };
    // The block stays at the left, the first child at its right end; the reversed direction also measures the
    // row's height from the bottom.
    EXPECT_EQ(local("Row/B"), (Vector2{10, 10}));
    // B takes 10 to 60 and the spacing adds 5, so A begins at 65. The padding of 10 gives the
    // height.
    EXPECT_EQ(local("Row/A"), (Vector2{65, 10}));
    // Stacked from the bottom up.
    EXPECT_EQ(local("Column/A"), (Vector2{10, 10}));
    // A ends at 10 + 30 = 40, and the spacing puts B at 45. Centring leaves (100 - 80) / 2 = 10 on
    // the left.
    EXPECT_EQ(local("Column/B"), (Vector2{10, 45}));

    const auto empty = screen->GetTransform()->Find("Empty")->Entity()->GetComponent<TQVerticalLayoutGroup>();
    // Without children the padding alone counts: the first and third entries make 3 + 5 = 8
    // across, the second and fourth 4 + 6 = 10 down.
    EXPECT_EQ(empty->MinSize(0), 8);
    EXPECT_EQ(empty->PreferredSize(1), 10);
    EXPECT_EQ(empty->FlexibleSize(1), 0);
}

TEST_F(Widgets, AProgressBarFillsItsImageAndShowsItsMessageWhenAsked) {
    const Ref<VelderEntity> screen = Screen(R"(
  Bar:
    BasicProgressBarController: { _foreGround: Fill, _message: Text }
    children:
      Fill: { Image: { fillMethod: LeftToRight } }
      Text: { Label: { text: "" } }
  Bare: { BasicProgressBarController: { UseText: false } })");
    const auto bar =
        screen->GetTransform()->Find("Bar")->Entity()->GetComponent<UIComponents::BasicProgressBarController>();
    bar->SetPercent(0.4f);
    bar->SetMessage("Logging in");
    EXPECT_FLOAT_EQ(bar->Percent(), 0.4f);
    EXPECT_EQ(bar->Message(), "Logging in");
    bar->UseText = false;
    // While the text is switched off a message is neither stored nor returned. Switching it on
    // again brings back the earlier one, not "Ignored".
    bar->SetMessage("Ignored");
    EXPECT_FALSE(bar->Message());
    bar->UseText = true;
    EXPECT_EQ(bar->Message(), "Logging in");

    const auto bare =
        screen->GetTransform()->Find("Bare")->Entity()->GetComponent<UIComponents::BasicProgressBarController>();
    bare->SetPercent(1);
    // This bar names no image, so there is nothing to hold the value; setting it does no harm and
    // it reads as 0.
    EXPECT_EQ(bare->Percent(), 0);
}

TEST_F(Widgets, TheIntroLoadsTheNextSceneBesideItAndThenGoes) {
    // Written before the intro is spawned, because the intro loads this scene by name.
    WriteAsset("scenes/Next.yaml", "children: { Arrived: {} }");
    const Ref<VelderEntity> intro = Spawn(R"(
name: Intro
IntroScreenController: { NextSceneToLoadName: Next, DelaySecsBeforeLoading: -1, DelaySecsDeleteAfterLoading: 0.5 }
)");
    // Shares the intro's scene and must outlive it, which shows that the intro removes itself and
    // not the scene around it.
    const Ref<VelderEntity> other = Spawn("name: OtherIntroObject");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(VelderEntity::Find("Arrived")); }, 2));
    EXPECT_TRUE(intro);
    // Just past the 0.5 seconds that the intro waits after loading.
    RunSeconds(0.6f);
    EXPECT_FALSE(intro);
    EXPECT_TRUE(other);
    EXPECT_TRUE(VelderEntity::Find("Arrived"));

    // The shared data keeps its own next scene; the name given to this controller, Next, is not
    // written into it.
    EXPECT_EQ(IntroAnimation::IntroScreenData::GetInstance()->NextScene(), "LoadingScene");
    EXPECT_EQ(IntroAnimation::IntroScreenData::GetInstance(), IntroAnimation::IntroScreenData::Instance());
}

TEST_F(Widgets, TheStudiosIntroWaitsForItsSoundBeforeItLoads) {
    WriteAsset("scenes/LoadingScene.yaml", "children: { Loading: {} }");
    const Ref<VelderEntity> intro = Velder::Instantiate(Resources::Load<VelderEntity>("IntroScreen/IntroScreenView"));
    RunSeconds(0.2f);
    EXPECT_FALSE(VelderEntity::Find("Loading"));
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(VelderEntity::Find("Loading")); }, 1));
    // 0.35 seconds after the load the intro must still stand, and at 0.35 + 0.2 = 0.55 it must be
    // gone, which brackets the delay from both sides.
    RunSeconds(0.35f);
    EXPECT_TRUE(intro);
    RunSeconds(0.2f);
    EXPECT_FALSE(intro);
}

// The first scene's loading screen goes on to load the board's scene alone while the intro still shows.
TEST_F(Widgets, TheIntroStaysForItsTimeThoughAnotherSceneTakesOverMeanwhile) {
    WriteAsset("scenes/Next.yaml", "children: { Arrived: {} }");
    WriteAsset("scenes/Board.yaml", "children: { BoardArrived: {} }");
    WriteAsset("scenes/First.yaml", R"(
children:
  Intro:
    IntroScreenController: { NextSceneToLoadName: Next, DelaySecsBeforeLoading: 0, DelaySecsDeleteAfterLoading: 0.5 }
)");
    // Loaded as a scene, not spawned, so that the intro belongs to something that a later load
    // replaces.
    SceneManager::LoadScene("First");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(VelderEntity::Find("Arrived")); }, 2));
    const Ref<VelderEntity> intro = VelderEntity::Find("Intro");
    ASSERT_TRUE(intro);
    SceneManager::LoadScene("Board");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(VelderEntity::Find("BoardArrived")); }, 2));
    // Proves that Board replaced what was loaded before; otherwise the intro's survival would mean
    // nothing.
    EXPECT_FALSE(VelderEntity::Find("Arrived"));
    EXPECT_TRUE(intro);
    // The intro's time began before Board was loaded, so another 0.5 seconds is enough however
    // long that load took.
    RunSeconds(0.5f);
    EXPECT_FALSE(intro);
}

} // namespace

namespace UiTests {

/// A screen whose texts are marked for localization.
struct MarkedScreen : VelderBehaviour {
    static void Describe(TypeBuilder<MarkedScreen>& type) {
        type.Field("title", &MarkedScreen::title).marks = {Locale::LocalizeAttribute("HELLO")};
        // With no key, the member's own text serves as the key. The table lacks "MISSING", so the
        // second argument takes its place.
        type.Field("hint", &MarkedScreen::hint).marks = {Locale::LocalizeAttribute({}, "No hint")};
        // A label is localized through its text, which is looked up as the key.
        type.Field("label", &MarkedScreen::label).marks = {Locale::LocalizeAttribute()};
        // A number cannot be localized, so this mark makes Apply throw. It stands last so that the
        // other members are done by then.
        type.Field("count", &MarkedScreen::count).marks = {Locale::LocalizeAttribute()};
    }
    std::string title = "title";
    std::string hint = "MISSING";
    Ref<Label> label;
    int count = 0;
};
VELDER_REGISTER(MarkedScreen);

} // namespace UiTests

namespace {

TEST_F(Widgets, MarkedMembersAreLocalizedByTheirKeyOrByTheirText) {
    const Ref<VelderEntity> screen = Screen(R"(
  Marked: { Label: { text: GREET } })");
    const auto marked = screen->AddComponent<MarkedScreen>();
    marked->label = screen->GetTransform()->Find("Marked")->Entity()->GetComponent<Label>();
    Locale::LocalizeAttributeConfiguration configuration(localization->table);
    // The exception does not undo earlier work, so the checks that follow still find the three
    // other members translated.
    EXPECT_THROW(configuration.Apply(marked), InvalidOperationException);
    EXPECT_EQ(marked->title, "Hello");
    EXPECT_EQ(marked->hint, "No hint");
    EXPECT_EQ(marked->label->Text(), "Hi {0}, {1} coins");
}

} // namespace

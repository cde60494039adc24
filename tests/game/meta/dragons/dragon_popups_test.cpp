/*
 * Builds the dragon portrait, the dragons' 3D figures and the dragon popups on the game's UI and
 * checks what they show. The popup tests share one path: create the popup through
 * PopupCreationUtils, Init it with the stack, run frames so that it opens, compare it with
 * TopView(), then look at its children or close it and run frames again. Children are found by
 * their path and texts compared literally, so renaming a child in a prefab or changing a localised
 * string also means a change here.
 */
#include "dragon_gui_test.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/popups/dragon_duplicated_popup.h"
#include "game/meta/dragons/popups/dragon_obtained_popup.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/widgets/ui_3d_placement.h"

using namespace Velder;
using Testing::JsonValue;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;

namespace {

// The two dragons differ in each value that a test reads: dragon 7 has two elements and 120 coins,
// dragon 1 has one element and 40, so a mix-up shows. The table is keyed "dragons_core", which the
// parser reads when its DragonsTabName is left alone.
constexpr std::string_view kDragons = R"({"dragons_core": [
    {"id": 1, "elements": "Fire", "duplicate_coins": 40, "asset_name": "Ember", "asset_name_egg": "Eggs/ember",
     "asset_name_portrait": "ember", "dragon_name": "LID_DRAGON_EMBER_NAME"},
    {"id": 7, "elements": "Fire,Water", "duplicate_coins": 120, "asset_name": "Coral", "asset_name_egg": "Eggs/coral",
     "asset_name_portrait": "coral", "dragon_name": "LID_DRAGON_CORAL_NAME"}],
  "elements": [{"element_name": "Fire", "icon_name": "element_fire"},
               {"element_name": "Water", "icon_name": "element_water"}]})";

class DragonPopupsTest : public DragonGuiTests::DragonGuiTest {
protected:
    DragonPopupsTest() : DragonGuiTest(kDragons) {}

    // `path` is relative to `root` and has to exist, because the result of Find is used without a
    // check.
    static Ref<Image> ImageAt(const Ref<Component>& root, const std::string& path) {
        return root->GetTransform()->Find(path)->Entity()->GetComponent<Image>();
    }
};

TEST_F(DragonPopupsTest, APortraitShowsTheDragonItsElementsAndItsLevelOrAGreyLookWhenNotOwned) {
    const Ref<VelderEntity> holder = Velder::Instantiate(Resources::Load<VelderEntity>("Widgets/Screen"));
    const Ref<DragonPortraitComponent> portrait = DragonUIUtils::CreateDragonPortraitName(holder->GetTransform());
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->GetTransform()->Parent(), holder->GetTransform());

    portrait->InitDragonComponent(dragons->GetDragonTypeById(7), "Puff", elements, true, true, false, 3);
    const Ref<Image> picture = ImageAt(portrait, "Plate/Portrait");
    // Equal references could also both be null, so the next line makes sure that a sprite was
    // really loaded.
    EXPECT_EQ(picture->GetSprite(), DragonUIUtils::CreateDragonPortrait("coral"));
    EXPECT_TRUE(picture->GetSprite());
    // An owned dragon's picture has no material of its own set; the grey look below is made by
    // setting one.
    EXPECT_FALSE(picture->GetMaterial());
    EXPECT_EQ(ImageAt(portrait, "Elements/First")->GetSprite(), Resources::Load<Sprite>("Icons/element_fire"));
    EXPECT_EQ(ImageAt(portrait, "Elements/Second")->GetSprite(), Resources::Load<Sprite>("Icons/element_water"));
    EXPECT_TRUE(EntityAt(portrait, "Name")->IsActiveSelf());
    EXPECT_TRUE(EntityAt(portrait, "Level")->IsActiveSelf());
    EXPECT_TRUE(EntityAt(portrait, "Star")->IsActiveSelf());
    EXPECT_FALSE(EntityAt(portrait, "Tick")->IsActiveSelf());

    // The same widget, now for a one-element dragon that the player lacks: grey, one slot, no level or name.
    portrait->InitDragonComponent(dragons->GetDragonTypeById(1), "", elements, false, false, true, -1);
    // `picture` is still the Image found after the first Init, so this also shows that a second
    // Init restyles the existing widget instead of building a new one.
    const Ref<Material> grey = picture->GetMaterial();
    ASSERT_TRUE(grey);
    EXPECT_NE(grey, Resources::Load<Material>("Materials/Grey")) << "each portrait greys its own copy";
    // Within one portrait the picture and the element icons share the same grey copy.
    EXPECT_EQ(ImageAt(portrait, "Elements/First")->GetMaterial(), grey);
    // Coral filled this slot a moment ago, so Init has to switch unused slots off as well as used
    // ones on.
    EXPECT_FALSE(EntityAt(portrait, "Elements/Second")->IsActiveSelf());
    EXPECT_FALSE(EntityAt(portrait, "Name")->IsActiveSelf());
    EXPECT_FALSE(EntityAt(portrait, "Level")->IsActiveSelf());
    EXPECT_FALSE(EntityAt(portrait, "Star")->IsActiveSelf());
    EXPECT_TRUE(EntityAt(portrait, "Tick")->IsActiveSelf());

    // A sheet of its own, since the fixture's dragons stop at two elements: dragon 9 has three and
    // dragon 10 has four.
    const auto three = DragonsTypeModelParser().Parse(
        JsonValue(R"({"dragons_core": [{"id": 9, "elements": "Fire,Water,Ice", "asset_name_portrait": "coral"},
                                    {"id": 10, "elements": "Fire,Water,Ice,Light", "asset_name_portrait": "coral"}]})"));
    // `elements` is still the fixture's and has no row for Ice, yet the third slot must show: the
    // number of elements decides it, not the icons found.
    portrait->InitDragonComponent(three->GetDragonTypeById(9), "", elements, true, false, false, 1);
    EXPECT_TRUE(EntityAt(portrait, "Elements/Third")->IsActiveSelf()) << "the shipped dragons have up to three";
    // Three slots are the limit, and a fourth element is refused with an exception instead of
    // being left out quietly.
    EXPECT_THROW(portrait->InitDragonComponent(three->GetDragonTypeById(10), "", elements, true, false, false, 1),
                 InvalidOperationException);
}

TEST_F(DragonPopupsTest, EveryShippedDragonHasAFigureForThePopups) {
    for (const std::string asset : {"Ember", "Ripple", "Sprout", "Monarch"}) {
        const Ref<VelderEntity> figure = DragonUIUtils::CreateDragon3D(asset);
        ASSERT_TRUE(figure) << asset;
        EXPECT_TRUE(figure->GetTransform()->Find("Body/Head")) << asset;
    }
    // The expectation has to be set before the call that logs. The path shows how the name is
    // built: "Nobody" becomes "Dragons/Nobody_Model". A missing model gives an error in the log
    // and an empty reference, not an exception.
    ExpectLoggedError("There is no dragon model at 'Dragons/Nobody_Model'");
    EXPECT_FALSE(DragonUIUtils::CreateDragon3D("Nobody"));
}

TEST_F(DragonPopupsTest, TheDuplicatePopupShowsTheCoinsAndTheNamedPortraitAndClaimingClosesIt) {
    const Ref<DragonDuplicatedPopup> popup = PopupCreationUtils::CreateDragonDuplicatedPopup();
    popup->Init(dragons->GetDragonTypeById(7), stack, Services::Resolve<Tessaro::Locale::Localization>(), elements);
    RunFrames(30);
    EXPECT_EQ(TopView(), popup);
    // The amount is dragon 7's duplicate_coins from the sheet, written out as plain text.
    EXPECT_EQ(EntityAt(popup, "Frame/Content/Coins/Amount")->GetComponent<TQText>()->Text(), "120");
    // The portrait is looked up by its component because it sits somewhere below this holder, not
    // on it.
    const Ref<DragonPortraitComponent> portrait =
        EntityAt(popup, "Frame/Content/Portrait")->GetComponentInChildren<DragonPortraitComponent>();
    ASSERT_TRUE(portrait);
    // The sheet holds only the key LID_DRAGON_CORAL_NAME, so "Coral" proves that the name went
    // through the localisation.
    EXPECT_EQ(portrait->GetTransform()->Find("Name")->Entity()->GetComponent<ZarnTextPro>()->Text(), "Coral");
    EXPECT_FALSE(portrait->GetTransform()->Find("Level")->Entity()->IsActiveSelf());
    Shoot("dragon_duplicated_popup");

    popup->Claim();
    RunFrames(30);
    // Only the popup's absence from the top is checked, so whatever lay under it on the stack does
    // not matter.
    EXPECT_NE(TopView(), popup);
}

TEST_F(DragonPopupsTest, TheNewDragonPopupPresentsTheDragonOnItsStageUnderItsName) {
    const Ref<DragonObtainedPopup> popup = PopupCreationUtils::CreateDragonObtainedPopup();
    popup->Init(nullptr, dragons->GetDragonTypeById(7), stack, Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    EXPECT_EQ(TopView(), popup);
    const Ref<Transform> stage = popup->GetTransform()->Find("Screen/Dragon");
    // Exactly one child: the figure is put straight under the stage, and nothing else may stand
    // there, as the next line takes child 0 for the figure.
    ASSERT_EQ(stage->ChildCount(), 1);
    const Ref<VelderEntity> figure = stage->Child(0)->Entity();
    // Cameras pick what they draw by layer, so a figure left on another layer than its stage could
    // be missed or drawn by the wrong camera. The loop below also finds its camera through this
    // layer.
    EXPECT_EQ(figure->Layer(), stage->Entity()->Layer());
    // The camera for models shows its feet on its place on the stage, at every shape of screen, as a flat picture there
    // would stand: seen from far off, the place would show a tenth as far from the screen's middle.
    for (const auto& [width, height] : {Size{1280, 720}, Size{720, 1280}, Size{2560, 1080}}) {
        Screen::SetResolution(width, height);
        // The canvas and the cameras need frames to follow the new resolution before positions are
        // read.
        RunFrames(2);
        const Ref<Camera> flat = popup->GetComponent<Canvas>()->EventCamera();
        // The stage is a UI element, so its place goes through the canvas's camera, while the
        // figure goes through the camera that draws its layer. Both results are screen pixels and
        // can be compared directly.
        const Vector2 place = RectTransformUtility::WorldToScreenPoint(flat, stage->Position());
        const Vector2 feet =
            UI3DPlacement::DrawingCamera(figure->Layer())->WorldToScreenPoint(figure->GetTransform()->Position()).XY();
        // The two points may lie less than half a pixel apart, whatever the shape of the screen:
        // wide, tall or very wide.
        EXPECT_LT((feet - place).Magnitude(), 0.5f) << width << "x" << height;
    }
    EXPECT_EQ(EntityAt(popup, "Screen/Name")->GetComponent<ZarnTextPro>()->Text(), "Coral");
    Shoot("dragon_obtained_popup");
}

TEST_F(DragonPopupsTest, TheNoRoomPopupOpensOnTheStackAndItsButtonClosesIt) {
    const Ref<MoveDragonsInfoPopup> popup = PopupCreationUtils::CreateMoveDragonsInfoPopup();
    popup->Init(stack);
    // The stack is given the popup in Init but needs frames to open it, and again to take it away
    // after OnClose, so TopView() is read only after each run.
    RunFrames(30);
    EXPECT_EQ(TopView(), popup);
    Shoot("move_dragons_info_popup");
    popup->OnClose();
    RunFrames(30);
    EXPECT_NE(TopView(), popup);
}

} // namespace

namespace {

// An unnamed namespace opened again in the same source file is the same namespace, so the fixture
// above is in reach here.
TEST_F(DragonPopupsTest, TheBreedingInfoPopupExplainsBreedingAndItsCloseButtonClosesIt) {
    const Ref<BreedingInfoPopup> popup = PopupCreationUtils::CreateBreedingInfoPopup();
    ASSERT_TRUE(popup);
    popup->Init(stack);
    RunFrames(30);
    EXPECT_EQ(TopView(), popup);
    EXPECT_EQ(EntityAt(popup, "Frame/Ribbon/Title")->GetComponent<TQText>()->Text(), "Breeding");
    Shoot("breeding_info_popup");
    popup->OnClose();
    RunFrames(30);
    EXPECT_NE(TopView(), popup);
}

} // namespace

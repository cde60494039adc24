#include "engine/core/maths/maths.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/widgets/slider.h"
#include "framework/ui/control/layers/ui_3d_camera.h"
#include "game/meta/widgets/black_stripes_controller.h"
#include "game/meta/widgets/progress_bar.h"
#include "game/meta/widgets/render_texture_utils.h"
#include "game/meta/widgets/spinner.h"
#include "game/meta/widgets/ui_3d_placement.h"
#include "game/meta/widgets/ui_3d_point_of_view.h"
#include "support/engine_test.h"

#include <utility>

using namespace Velder;

namespace {

class SharedWidgetsTest : public Testing::EngineTest {
protected:
    Ref<ProgressBar> Bar() {
        const Ref<VelderEntity> bar = Spawn(R"(
Canvas: {}
ProgressBar: { _slider: Main, _sliderCurrentState: Follow }
children:
  Main: { Slider: { minValue: -2, maxValue: 1 } }
  Follow: { Slider: { value: 1 } }
)");
        main = bar->GetTransform()->Find("Main")->GetComponent<Slider>();
        follow = bar->GetTransform()->Find("Follow")->GetComponent<Slider>();
        return bar->GetComponent<ProgressBar>();
    }

    Ref<Slider> main;
    Ref<Slider> follow;
    Object owner;
};

TEST_F(SharedWidgetsTest, TheSecondFillFollowsInAQuarterSecondNeverBelowATenthWhileMoving) {
    const Ref<ProgressBar> bar = Bar();
    int arrived = 0;
    bar->SetValue(0.05f, 0, {&owner, [&] { ++arrived; }});
    EXPECT_FLOAT_EQ(main->Value(), 0.05f);
    RunSeconds(0.2f);
    EXPECT_GE(follow->Value(), 0.1f);
    EXPECT_EQ(arrived, 0);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(follow->Value(), 0.05f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(SharedWidgetsTest, TheMinimumHoldsForTheMainFillButNotForAnImmediateSet) {
    const Ref<ProgressBar> bar = Bar();
    bar->SetValue(0.5f, 0.2f);
    bar->SetValue(-1);
    EXPECT_FLOAT_EQ(main->Value(), 0.2f);
    bar->SetValueInmediate(-1, 0.2f);
    EXPECT_FLOAT_EQ(main->Value(), -1);
    EXPECT_FLOAT_EQ(follow->Value(), 0.2f);
}

TEST_F(SharedWidgetsTest, StripesFadeInAndOutOnceAndSwitchThemselvesOff) {
    const auto stripes = Spawn("BlackStripesController: {}")->GetComponent<BlackStripesController>();
    stripes->ShowBlackStripes();
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0.3f);
    stripes->HideBlackStripes();
    RunSeconds(0.25f);
    stripes->HideBlackStripes();
    EXPECT_GT(stripes->maskValue, 0);
    EXPECT_LT(stripes->maskValue, 0.3f);
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0);
    EXPECT_FALSE(stripes->IsEnabled());
    EXPECT_FLOAT_EQ(BlackStripesController::ConvertRange(0, 1, 10, 20, 0.25f), 12.5f);
}

// Asked for again while they stand or come in, the stripes go on from where they are: they flashed away and slid in
// anew at a cutscene's start and at each of its lines that asked for them. Once going, they come back from nothing.
TEST_F(SharedWidgetsTest, StripesAskedForAgainGoOnFromWhereTheyAre) {
    const auto stripes = Spawn("BlackStripesController: {}")->GetComponent<BlackStripesController>();
    stripes->ShowBlackStripes();
    RunSeconds(0.6f);
    stripes->ShowBlackStripes();
    RunSeconds(0.05f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0.3f) << "standing";
    stripes->HideBlackStripes();
    RunSeconds(0.6f);
    stripes->SetEnabled(true);
    stripes->ShowBlackStripes();
    RunSeconds(0.25f);
    const float halfway = stripes->maskValue;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.2f) << "coming in from nothing";
    stripes->ShowBlackStripes();
    RunSeconds(0.05f);
    EXPECT_GT(stripes->maskValue, halfway) << "coming in";
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0.3f);
    stripes->HideBlackStripes();
    RunSeconds(0.25f);
    stripes->ShowBlackStripes();
    RunSeconds(0.05f);
    EXPECT_LT(stripes->maskValue, 0.05f) << "going, they come back from nothing";
}

// While they grow the stripes tell how long they take to stand grown, also when asked for again halfway, and how deep
// they will stand then on a screen of some size, as deep as they are drawn there once grown.
TEST_F(SharedWidgetsTest, GrowingStripesTellWhenAndHowDeepTheyWillStandGrown) {
    const auto stripes = Spawn("BlackStripesController: {}")->GetComponent<BlackStripesController>();
    // How much deeper each stripe will stand, once grown, than it is drawn now, on each of a few screens.
    const auto expectDeeperOnceGrownBy = [&](float least, float most, const std::string& when) {
        for (const auto& [width, height] : {std::pair{3840, 1080}, {1024, 768}, {720, 1280}, {1536, 2048}}) {
            const float deeper = stripes->FullDepth({static_cast<float>(width), static_cast<float>(height)}) -
                                 stripes->DrawnMaskValue(RenderTexture(width, height)) / 2;
            EXPECT_GE(deeper, least) << when << " at " << width << "x" << height;
            EXPECT_LE(deeper, most) << when << " at " << width << "x" << height;
        }
    };
    EXPECT_FLOAT_EQ(stripes->SecondsUntilFull(), 0) << "not coming";
    stripes->ShowBlackStripes();
    EXPECT_FLOAT_EQ(stripes->SecondsUntilFull(), 0.5f);
    RunSeconds(0.2f);
    EXPECT_NEAR(stripes->SecondsUntilFull(), 0.3f, 0.02f);
    stripes->ShowBlackStripes();
    EXPECT_NEAR(stripes->SecondsUntilFull(), 0.3f, 0.02f) << "asked for again";
    expectDeeperOnceGrownBy(0.01f, 0.15f, "growing");
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(stripes->SecondsUntilFull(), 0) << "grown";
    expectDeeperOnceGrownBy(-1e-6f, 1e-6f, "grown");
}

TEST_F(SharedWidgetsTest, OnlyTheVeryFirstHideFadesWithoutAShow) {
    const auto stripes = Spawn("BlackStripesController: {}")->GetComponent<BlackStripesController>();
    stripes->HideBlackStripes();
    EXPECT_FLOAT_EQ(stripes->maskValue, 0.3f) << "it fades from full strength";
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0);
    EXPECT_FALSE(stripes->IsEnabled());
    stripes->SetEnabled(true);
    stripes->HideBlackStripes();
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(stripes->maskValue, 0);
    EXPECT_TRUE(stripes->IsEnabled()) << "a second hide without a show does nothing";
}

// Each stripe covers half the mask's value of the picture's height: upright, where that share of the height would
// make two tall bands, they are as deep as across; on an upright tablet, not much taller than wide, they take the share
// of the height that they take on a tall phone rather than stand, as deep as across, a tenth of the screen high; and
// across, squarer than 16:9, the share of the width that they take at 16:9, rather than bands as deep as its share of
// the height, each 130 pixels of a square screen of 900. The two meet at square.
TEST_F(SharedWidgetsTest, StripesAreAsDeepAsAcrossOnAPhoneAndTakeThePhonesShareOnATabletAnd16By9sOnASquareScreen) {
    const auto stripes = Spawn("BlackStripesController: {}")->GetComponent<BlackStripesController>();
    stripes->ShowBlackStripes();
    RunSeconds(0.6f);
    const auto depth = [&](int width, int height) {
        return stripes->DrawnMaskValue(RenderTexture(width, height)) / 2 * static_cast<float>(height);
    };
    EXPECT_FLOAT_EQ(depth(1280, 720), 108);
    EXPECT_FLOAT_EQ(depth(720, 1280), 108);
    EXPECT_FLOAT_EQ(depth(1080, 1920), depth(1920, 1080));
    EXPECT_FLOAT_EQ(depth(2560, 1080), 0.15f * 1080);
    for (const auto& [width, height] : {std::pair{1024, 768}, {1280, 1024}, {1200, 1000}, {900, 900}}) {
        EXPECT_FLOAT_EQ(depth(width, height) / static_cast<float>(width), depth(1280, 720) / 1280)
            << width << "x" << height;
    }
    for (const auto& [width, height] : {std::pair{1536, 2048}, {800, 1280}, {768, 1024}, {875, 1000}}) {
        EXPECT_FLOAT_EQ(depth(width, height) / static_cast<float>(height), depth(720, 1280) / 1280)
            << width << "x" << height;
    }
    EXPECT_FLOAT_EQ(depth(1536, 2048), 172.8f);
    // A pixel either side of square shows the same.
    for (const auto& [width, height] : {std::pair{999, 1000}, {1000, 1001}, {1001, 1000}}) {
        EXPECT_NEAR(depth(width, height) / depth(1000, 1000), 1, 0.01f) << width << "x" << height;
    }
}

TEST_F(SharedWidgetsTest, TheBackdropIsAnEighthOfTheScreen) {
    const auto camera = Spawn("Camera: {}")->GetComponent<Camera>();
    for (const auto& [width, height, w, h] : {std::tuple{1920, 1080, 240, 135}, {1125, 2436, 140, 304}}) {
        Screen::SetResolution(width, height);
        const Ref<RenderTexture> backdrop = RenderTextureUtils::Render(camera);
        EXPECT_EQ(backdrop->Width(), w);
        EXPECT_EQ(backdrop->Height(), h);
        EXPECT_FALSE(camera->targetTexture);
    }
}

TEST_F(SharedWidgetsTest, ASpinnerTurnsClockwiseAtItsRate) {
    const auto spinner = Spawn("Spinner: { kTimeRotation: 90 }")->GetComponent<Spinner>();
    RunSeconds(1);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z, 270, 0.5f);
}

TEST_F(SharedWidgetsTest, TheCameraThatDrawsAViewsContentSeesItFromItsPointOfViewUntilTheContentGoes) {
    const Ref<VelderEntity> drawer = Spawn("Camera: { cullingMask: [GUILevel2] }\nUI3DCamera: {}");
    const Ref<VelderEntity> other = Spawn("Camera: { cullingMask: [GUILevel4] }\nUI3DCamera: {}");
    const Ref<VelderEntity> content = Spawn(R"(
layer: GUILevel2
UI3DPointOfView: { _pointOfView: Eye }
children:
  Eye: { position: [0, -0.5, 2.5], rotation: [10, 0, 0] }
)");
    const Ref<Transform> eye = content->GetTransform()->Find("Eye");
    RunFrames(1);
    EXPECT_EQ(drawer->GetTransform()->Position(), Vector3(0, -0.5f, 2.5f));
    EXPECT_EQ(other->GetTransform()->Position(), Vector3::Zero);

    eye->SetPosition({1, 0, 4});
    RunFrames(1);
    EXPECT_EQ(drawer->GetTransform()->Position(), Vector3(1, 0, 4));
    EXPECT_NEAR(drawer->GetTransform()->EulerAngles().x, 10, 1e-3);

    Destroy(content);
    RunFrames(1);
    EXPECT_EQ(drawer->GetTransform()->Position(), Vector3::Zero);
    EXPECT_EQ(drawer->GetTransform()->Rotation(), Quaternion::Identity);
}

TEST_F(SharedWidgetsTest, ViewContentFindsTheCameraThatDrawsItAgainOnceThatCameraIsDestroyedOrReplaced) {
    const Ref<VelderEntity> content = Spawn(R"(
layer: GUILevel2
UI3DPointOfView: { _pointOfView: Eye }
children:
  Eye: { position: [0, -0.5, 2.5] }
)");
    const int layer = content->Layer();
    const auto drawing = [&] { return UI3DPlacement::DrawingCamera(layer); };
    EXPECT_FALSE(drawing());

    const Ref<VelderEntity> first = Spawn("Camera: { cullingMask: [GUILevel2] }\nUI3DCamera: {}");
    RunFrames(1);
    EXPECT_EQ(drawing(), first->GetComponent<Camera>());
    EXPECT_EQ(first->GetTransform()->Position(), Vector3(0, -0.5f, 2.5f));

    Destroy(first);
    RunFrames(1);
    EXPECT_FALSE(drawing());
    const Ref<VelderEntity> second = Spawn("Camera: { cullingMask: [GUILevel2] }\nUI3DCamera: {}");
    RunFrames(1);
    EXPECT_EQ(drawing(), second->GetComponent<Camera>());
    EXPECT_EQ(second->GetTransform()->Position(), Vector3(0, -0.5f, 2.5f));

    // Switched off for another that draws the same layer, then made to draw another layer while switched on.
    const Ref<VelderEntity> third = Spawn("Camera: { cullingMask: [GUILevel2] }\nUI3DCamera: {}");
    second->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(drawing(), third->GetComponent<Camera>());
    second->SetActive(true);
    third->GetComponent<Camera>()->cullingMask = LayerMask(0);
    EXPECT_EQ(drawing(), second->GetComponent<Camera>());

    // A camera given its marker only once it is switched on.
    second->GetComponent<Camera>()->cullingMask = LayerMask(0);
    EXPECT_FALSE(drawing());
    const Ref<VelderEntity> unmarked = Spawn("Camera: { cullingMask: [GUILevel2] }");
    EXPECT_FALSE(drawing());
    unmarked->AddComponent<UI3DCamera>();
    EXPECT_EQ(drawing(), unmarked->GetComponent<Camera>());
}

} // namespace

/*
 * Checks how canvas content meets two moving systems: particles drawn between images, judged by
 * captured pixels, and authored tweens acting on interface components, judged by the components'
 * values.
 */
#include "engine/picture/picture.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_context.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

using CanvasMotionTest = Testing::EngineTest;

TEST_F(CanvasMotionTest, ParticlesSitBetweenTwoImages) {
    // Capturing a frame needs a graphics context, so it is made before anything is spawned.
    OffscreenContext::Ensure();
    Screen::SetResolution(200, 100);
    Spawn(R"(
Canvas: { renderMode: ScreenSpaceOverlay }
children:
  Back: { RectTransform: { size: [200, 100] }, Image: { color: red } }
  Sparks: { RectTransform: {}, ParticleSystem: { burst: 1, size: 80, color: green }, EmbeddedRenderer: {} }
  Front: { RectTransform: { size: 20 }, Image: { color: blue } })");
    RunFrames(2);
    const Picture picture = Graphics::CaptureFrame();
    // Everything is centred at (100, 50). The particle spans x from 60 to 140 and the front image
    // from 90 to 110, so the three points show the back, the particle over it, and the front over
    // both.
    EXPECT_EQ(picture.At(20, 50).r, 255);
    EXPECT_EQ(picture.At(75, 50).g, 255);
    EXPECT_EQ(picture.At(100, 50).b, 255);
}

TEST_F(CanvasMotionTest, TweensPreferTheGroupAndMoveTheAnchoredPosition) {
    const Ref<VelderEntity> entity = Spawn(R"(
RectTransform: {}
Image: {}
CanvasGroup: {}
TweenAnimation: { kind: Fade, to: 0.25, autoPlay: true }
TweenAnimation#2: { kind: Tint, color: blue, autoPlay: true }
TweenAnimation#3: { kind: AnchoredMove, to: [30, 40], autoPlay: true })");
    RunSeconds(1.1f);
    EXPECT_EQ(entity->GetComponent<CanvasGroup>()->alpha, 0.25f);
    // The image is fully blue with its alpha untouched, so the fade went to the group and did not
    // fight the tint.
    EXPECT_EQ(entity->GetComponent<Image>()->GetColor(), Color::Blue);
    EXPECT_EQ(entity->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{30, 40}));
}

} // namespace

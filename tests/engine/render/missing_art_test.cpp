/*
 * Checks that data naming a sprite that cannot be found still loads, with Sprite::Placeholder() in
 * its place and the rest of the data kept. Both tests announce the error they expect, build from
 * the same data more than once, and count with a LogRecorder that it was logged a single time.
 */
#include "drawing_test.h"

#include "engine/assets/resources.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "support/log_recorder.h"

#include <gmock/gmock.h>

using namespace Velder;
using namespace Testing;

namespace {

using MissingArt = DrawingTest;

constexpr Pixel PlaceholderMagenta{255, 0, 255, 255};

TEST_F(MissingArt, ATemplateThatNamesALostPictureLoadsWholeAndShowsThePlaceholder) {
    WriteAsset("resources/Sign.yaml", R"(
children:
  Board: { SpriteRenderer: { sprite: Test/lost, color: [0, 0, 1, 1] } }
  Post: { SpriteRenderer: { sprite: Test/green } }
)");
    ExpectLoggedError("resources/Sign.yaml:3: sprite: there is no Sprite at 'Test/lost'");
    const LogRecorder log;

    const Ref<VelderEntity> sign = Resources::Load<VelderEntity>("Sign");
    ASSERT_TRUE(sign);
    const auto rendererOf = [](const Ref<VelderEntity>& entity, const char* child) {
        return entity->GetTransform()->Find(child)->Entity()->GetComponent<SpriteRenderer>();
    };
    EXPECT_EQ(rendererOf(sign, "Board")->GetSprite(), Sprite::Placeholder());
    EXPECT_EQ(rendererOf(sign, "Board")->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(rendererOf(sign, "Post")->GetSprite(), Resources::Load<Sprite>("Test/green"));

    AddCamera();
    const Ref<VelderEntity> shown = Instantiate(sign);
    // With Post off only Board's sprite is drawn, and white in place of its blue lets the
    // placeholder's pixels equal PlaceholderMagenta exactly.
    rendererOf(shown, "Post")->SetEnabled(false);
    rendererOf(shown, "Board")->color = Color::White;
    EXPECT_GT(std::ranges::count(Capture().Pixels(), PlaceholderMagenta), 1000);

    EXPECT_EQ(Resources::Load<VelderEntity>("Sign"), sign);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(MissingArt, ALostPictureIsLoggedOnceHoweverOftenItsDataIsBuilt) {
    ExpectLoggedError("Inline:1: sprite: there is no Sprite at 'Nowhere/lost'");
    const LogRecorder log;
    // Three entities built from the same text each get the placeholder, yet share one logged
    // error.
    for (int visit = 0; visit < 3; ++visit) {
        EXPECT_EQ(Spawn("SpriteRenderer: { sprite: Nowhere/lost }")->GetComponent<SpriteRenderer>()->GetSprite(),
                  Sprite::Placeholder());
    }
    EXPECT_EQ(log.Errors(), 1);
}

} // namespace

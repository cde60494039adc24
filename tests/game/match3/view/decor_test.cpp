/*
 * Three decorations are checked against formulas worked out in the tests. The background and the
 * animator are components that act as frames run, so their tests set the fields, let time pass and
 * read the image or the transform. The gradient is called directly on a mesh built by hand and
 * needs no frames. The animator's expected values use Time::Now read after the last frame, so no
 * frame may run between that frame and the checks.
 */
#include "engine/core/maths/maths.h"
#include "engine/core/time.h"

#include "engine/ui/graphics/image.h"
#include "game/match3/view/decor/colored_background.h"
#include "game/match3/view/decor/linear_animatior.h"
#include "game/match3/view/decor/ui_gradient.h"
#include "support/engine_test.h"
#include <cmath>

using namespace Velder;

namespace {

class DecorTest : public Testing::EngineTest {};

TEST_F(DecorTest, TheBackgroundFadesFromItsColourToTheBlend) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Background");
    const Ref<Image> image = entity->AddComponent<Image>();
    const Ref<ColoredBackground> background = entity->AddComponent<ColoredBackground>();
    background->emptyColor = Color{0, 0, 0, 1};
    background->delay = 0.5f;
    // The image starts at the empty colour, so the fade sets out from a known point.
    image->SetColor(background->emptyColor);

    ColoredBackground::SetTargetColor(Color{1, 0, 0, 1}, 0.5f);
    RunSeconds(0.25f);
    // The blend of black and red at 0.5 has a red of 0.5. Half of the 0.5 s delay has passed, so
    // half of that, 0.25, is due; the margin allows for whole frames.
    EXPECT_NEAR(image->GetColor().r, 0.25f, 0.03f);
    RunSeconds(0.5f);
    EXPECT_EQ(image->GetColor(), (Color{0.5f, 0, 0, 1}));

    // A weight of 0 leaves nothing of the target, so the red given here must not show.
    ColoredBackground::SetTargetColor(Color{1, 0, 0, 1}, 0);
    RunSeconds(1);
    EXPECT_EQ(image->GetColor(), background->emptyColor);
}

TEST_F(DecorTest, ABackgroundWithoutDelayShowsTheTargetOnTheNextFrame) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Background");
    entity->AddComponent<Image>();
    const Ref<ColoredBackground> background = entity->AddComponent<ColoredBackground>();
    // With no delay there is no time to divide the fade by, and a single frame has to reach the
    // target exactly.
    background->delay = 0;
    ColoredBackground::SetTargetColor(Color::White, 1);
    RunFrames(1);
    EXPECT_EQ(entity->GetComponent<Image>()->GetColor(), Color::White);
}

TEST_F(DecorTest, AnAnimatorMovesOnlyTheAxesItIsGiven) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Cloud");
    entity->GetTransform()->SetLocalPosition({5, 2, 0});
    const Ref<LinearAnimatior> animator = entity->AddComponent<LinearAnimatior>();
    animator->posY = true;
    animator->posYampl = 1;
    animator->posYfreq = Maths::Pi;
    RunFrames(1);
    // The first frame has run with x at 5. If the animator wrote back a kept x, this 7 would be
    // lost; y is passed on unchanged.
    entity->GetTransform()->SetLocalPosition({7, entity->GetTransform()->LocalPosition().y, 0});
    RunSeconds(0.5f);

    const Vector3 position = entity->GetTransform()->LocalPosition();
    EXPECT_EQ(position.x, 7);
    // The swing is about the starting height of 2, not about the height of the frame before, so it
    // does not drift.
    EXPECT_NEAR(position.y, 2 + std::sin(Maths::Pi * Time::Now()), 1e-4f);
}

TEST_F(DecorTest, AnAnimatorTurnsAndFadesWithThePhaseInsideTheProductButMovesWithItOutside) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Lamp");
    const Ref<Image> image = entity->AddComponent<Image>();
    image->SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
    const Ref<LinearAnimatior> animator = entity->AddComponent<LinearAnimatior>();
    animator->rotZ = animator->posX = animator->alpha = true;
    animator->rotZampl = 10;
    animator->rotZfreq = animator->posXfreq = animator->alphaFreq = 2;
    animator->rotZphase = animator->posXphase = animator->alphaPhase = 0.5f;
    animator->rotZvelocity = 3;
    animator->posXampl = 1;
    animator->alphaAmpl = 0.1f;
    RunSeconds(0.3f);

    const float t = Time::Now();
    // At t = 0.3 the turn would be sin(2 * 0.8) * 10 + 0.9, about 10.9. The steady velocity is
    // added to the swing.
    EXPECT_NEAR(entity->GetTransform()->LocalEulerAngles().z, std::sin(2 * (0.5f + t)) * 10 + 3 * t, 1e-3f);
    // The same phase and frequency give sin(0.5 + 0.6) here, about 0.89, where the other form
    // would give sin(1.6), nearly 1.
    EXPECT_NEAR(entity->GetTransform()->LocalPosition().x, std::sin(0.5f + 2 * t), 1e-4f);
    const Color color = image->GetColor();
    EXPECT_NEAR(color.a, 0.8f + std::sin(2 * (0.5f + t)) * 0.1f, 1e-4f);
    // Alpha is levelled on both sides, so this compares the red, green and blue that the fade must
    // leave alone.
    EXPECT_EQ(color.WithAlpha(0), (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(DecorTest, AVerticalGradientRunsFromTheEndColourAtTheBottom) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Panel");
    entity->AddComponent<Image>();
    const Ref<UIGradient> gradient = entity->AddComponent<UIGradient>();
    gradient->StartColor = Color::White;
    gradient->EndColor = Color::Black;
    Geometry mesh;
    // The quad has vertices at its edges alone, so the checks see the two ends of the gradient and
    // nothing between.
    mesh.AddQuad(Rect{0, 0, 10, 10}, Rect{0, 0, 1, 1}, Color::White);

    gradient->ModifyMesh(mesh);
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_EQ(vertex.color, vertex.position.y == 0 ? Color::Black : Color::White);
    }

    // A positive offset widens the end colour's part: the top is no longer white.
    gradient->Offset = 0.5f;
    gradient->ModifyMesh(mesh);
    for (const Vertex& vertex : mesh.vertices) {
        // Half of white is 127.5 out of 255 and comes out as 127, hence the fraction instead of
        // 0.5.
        EXPECT_NEAR(vertex.color.r, vertex.position.y == 0 ? 0 : 127.f / 255, 1e-6f);
    }

    // Across, it runs the other way: the start colour at the left.
    gradient->GradientType = UIGradient::Type::Horizontal;
    // The offset goes back to 0 so that both edges show pure colours again. The mesh still carries
    // the colours of the last call, and the white expected at the lower left shows that they are
    // replaced, not multiplied.
    gradient->Offset = 0;
    gradient->ModifyMesh(mesh);
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_EQ(vertex.color, vertex.position.x == 0 ? Color::White : Color::Black);
    }
}

} // namespace

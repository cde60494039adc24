/*
 * Ends a test transition after a set count of frames by yielding once for each, and registers the
 * test types so that scene text can name them.
 */
#include "engine/core/reflection/type_builder.h"
#include "ui_test.h"

namespace UiTests {

using namespace Velder;

Routine FramesAnimation::Animate() {
    for (int frame = 0; frame < frames; ++frame) {
        co_yield nullptr;
    }
}

void FramesAnimationFactory::Describe(TypeBuilder<FramesAnimationFactory>& type) {
    type.Field("Frames", &FramesAnimationFactory::Frames);
}

VELDER_REGISTER(FramesAnimationFactory);
VELDER_REGISTER(TestScreen);
VELDER_REGISTER(TestPopup);
VELDER_REGISTER(OtherPopup);

} // namespace UiTests

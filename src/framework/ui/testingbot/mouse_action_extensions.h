/*
 * Declares helpers that build a MouseAction, queue it on the given module and hand it back.
 */
#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Tessaro::TestingBot {

class MouseAction;
class TestableActionStandaloneInputModule;

/// Queues simulated presses on a testable input module.
namespace MouseActionExtensions {

// The module must not be null. The returned action has not started yet, so listeners can still be
// added to it.
Velder::Ref<MouseAction> SimulateDrag(const Velder::Ref<TestableActionStandaloneInputModule>& inputModule,
                                      Velder::Vector2 startPosition, Velder::Vector2 endPosition, float pressDuration);
Velder::Ref<MouseAction> SimulateClick(const Velder::Ref<TestableActionStandaloneInputModule>& inputModule,
                                       Velder::Vector2 position, float duration);

} // namespace MouseActionExtensions

} // namespace Tessaro::TestingBot

#include "framework/collections/native/pixel_drag_threshold_corrector.h"

#include "engine/core/maths/maths.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_system.h"

using namespace Velder;

namespace Tessaro::Utils {

VELDER_REGISTER(PixelDragThresholdCorrector);

void PixelDragThresholdCorrector::Start() {
    if (const Ref<EventSystem> eventSystem = GetComponent<EventSystem>()) {
        eventSystem->pixelDragThreshold = Maths::ToInt(Screen::Dpi()) * _baseTH / _basePPI;
    }
}

} // namespace Tessaro::Utils

/*
 * Switches the global fog flag off just before this camera renders, then puts back the value it
 * found.
 */
#include "framework/ui/control/layers/ui_3d_camera.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/render_settings.h"

VELDER_REGISTER(UI3DCamera);

void UI3DCamera::OnPreRender() {
    _revertFogState = Velder::RenderSettings::fog;
    Velder::RenderSettings::fog = false;
}

void UI3DCamera::OnPostRender() {
    Velder::RenderSettings::fog = _revertFogState;
}

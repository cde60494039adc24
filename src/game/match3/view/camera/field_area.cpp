#include "game/match3/view/camera/field_area.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/upright_position.h"
#include "engine/ui/rect_transform.h"
#include "game/match3/view/camera/game_camera.h"

using namespace Velder;

VELDER_REGISTER(FieldArea);

void FieldArea::Awake() {
    _rect = RectTransform::Of(Entity());
    // The image only shows where the field lies while the layout is drawn.
    if (const Ref<Image> guide = Entity()->GetComponent<Image>()) {
        guide->SetEnabled(false);
    }
}

void FieldArea::OnEnable() {
    UpdateParameters();
    if (GameCamera::main) {
        GameCamera::main->OnScreenResize();
    }
}

void FieldArea::UpdateParameters() {
    // The level's panel comes hidden, and the area wakes with it: a screen that turns before then has nothing of it to
    // read yet, and the panel's showing fits the board to the shape that the screen has by then.
    if (!_rect) {
        return;
    }
    // The board is fitted as soon as the screen turns, before the end of the frame at which the area would take its
    // upright place by itself.
    if (const Ref<UprightPosition> upright = Entity()->GetComponent<UprightPosition>()) {
        upright->FollowTheParentsShape();
    }
    position = _rect->AnchoredPosition();
    size = _rect->GetRect().Size();
    if (const Ref<Transform> parent = _rect->Parent()) {
        if (const Ref<RectTransform> parentRect = parent.As<RectTransform>()) {
            screen_size = parentRect->GetRect().Size();
        }
    }
}

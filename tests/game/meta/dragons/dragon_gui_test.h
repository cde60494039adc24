/*
 * Turns one JSON sheet, passed up by a derived fixture's constructor, into the dragon and element
 * models that its tests hand to widgets and popups, on top of the UI that GuiTest provides.
 */
#pragma once

#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"

#include "support/json.h"

#include <cstdlib>

namespace DragonGuiTests {

/// The game's UI screen, with the dragons and elements of `sheet`.
class DragonGuiTest : public Testing::GuiTest {
protected:
    explicit DragonGuiTest(std::string_view sheet) {
        const auto parsed = Testing::JsonValue(sheet);
        dragons = DragonsTypeModelParser().Parse(parsed);
        // The dragons' parser takes the whole sheet and finds its own table in it, while this one
        // is given just the "elements" list.
        elements = ElementsTypeModelParser().Parse(parsed->AsDic()->Get("elements"));
    }

    Velder::Ref<DragonsTypeModel> dragons;
    Velder::Ref<ElementsTypeModel> elements;
};

} // namespace DragonGuiTests

#pragma once

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/component.h"

/// Something with fields to animate and a method to call.
struct Lamp final : Velder::Component {
    static void Describe(Velder::TypeBuilder<Lamp>& type) {
        type.Field("color", &Lamp::color);
        type.Field("caption", &Lamp::caption);
        type.Method("Hear", &Lamp::Hear);
    }

    void Hear(const std::string& word) { heard += word; }

    Velder::Color color = Velder::Color::White;
    std::string caption;
    std::string heard;
};

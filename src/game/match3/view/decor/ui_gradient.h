#pragma once

#include "engine/ui/graphics/base_mesh_effect.h"

/// Colours a UI graphic with a gradient.
class UIGradient final : public Velder::BaseMeshEffect {
public:
    enum class Type { Vertical, Horizontal };

    static void Describe(Velder::TypeBuilder<UIGradient>& type);

    void ModifyMesh(Velder::Geometry& mesh) override;

    Type GradientType = Type::Vertical;
    /// Subtracted from the blend factor.
    float Offset = 0;
    /// At the top or the left.
    Velder::Color StartColor = Velder::Color::White;
    Velder::Color EndColor = Velder::Color::Black;
};

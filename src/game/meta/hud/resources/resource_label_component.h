/*
 * Declares the amount label with its optional icon, and an empty marker component for grouping
 * counters.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"

#include <string>

namespace Tessaro::GUIControl {
class ZarnTextPro;
}

namespace Velder {
class Image;
class Sprite;
class VelderEntity;
}

/// An amount beside an icon.
class ResourceLabelComponent final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ResourceLabelComponent>& type);

    // Leaves the icon as it is.
    void Init(const std::string& amount);
    void Init(const std::string& amount, const Velder::Ref<Velder::Sprite>& sprite);
    // `richText` goes in front of `amount`, despite the order of the parameters.
    void InitWithRichText(const std::string& amount, const std::string& richText);
    /// The icon's entity.
    Velder::Ref<Velder::VelderEntity> ResourceVelderEntity() const;

private:
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _labelAmount;
    // May be unset; ResourceVelderEntity then returns null.
    Velder::Ref<Velder::Image> _resourceImage;
};

/// Marks the entity that groups a bar's counters.
class ResourcesBar final : public Velder::VelderBehaviour {};

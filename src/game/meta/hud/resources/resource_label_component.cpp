/*
 * Fills in a label and, where there is one, the icon beside it; the other forms of Init all end in
 * the one that sets the text.
 */
#include "game/meta/hud/resources/resource_label_component.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"

using namespace Velder;

void ResourceLabelComponent::Describe(TypeBuilder<ResourceLabelComponent>& type) {
    type.Field("_labelAmount", &ResourceLabelComponent::_labelAmount);
    type.Field("_resourceImage", &ResourceLabelComponent::_resourceImage);
}
VELDER_REGISTER(ResourceLabelComponent);
VELDER_REGISTER(ResourcesBar);

void ResourceLabelComponent::Init(const std::string& amount) {
    // The label is required, unlike the image, which may be unset.
    _labelAmount->SetText(amount);
}

void ResourceLabelComponent::Init(const std::string& amount, const Ref<Sprite>& sprite) {
    if (_resourceImage) {
        // An empty sprite is passed on too and replaces the present one.
        _resourceImage->SetSprite(sprite);
    }
    Init(amount);
}

void ResourceLabelComponent::InitWithRichText(const std::string& amount, const std::string& richText) {
    // Joined without a separator: "+" and "5" give "+5".
    Init(richText + amount);
}

Ref<VelderEntity> ResourceLabelComponent::ResourceVelderEntity() const {
    return _resourceImage ? Ref<VelderEntity>(_resourceImage->Entity()) : nullptr;
}

/*
 * Adapts an engine graphic to `IGraphicObject`, so that effects can read and change its colour,
 * alpha and material without knowing the engine's type. `Load` looks for the graphic and wraps it
 * in a new adapter on each call, giving null for a null root or one without a graphic; the other
 * methods forward to the wrapped graphic.
 */
#include "framework/ui/animation/anchors/graphic_object.h"

#include "engine/ui/graphics/graphic.h"

namespace Tessaro::GUIAnimation {

using namespace Velder;

Ref<NativeGraphicObject> NativeGraphicObject::Load(const Ref<Transform>& root, bool searchInChild) {
    if (!root) {
        return nullptr;
    }
    const Ref<Graphic> graphic =
        searchInChild ? root->GetComponentInChildren<Graphic>(true) : root->GetComponent<Graphic>();
    return graphic ? Make<NativeGraphicObject>(graphic) : nullptr;
}

Color NativeGraphicObject::Color() const {
    return _graphic->GetColor();
}

void NativeGraphicObject::SetColor(Velder::Color color) {
    // An opaque colour keeps the opacity: on a graphic at 0.4, alpha 1 passes on 0.4 and alpha 0.5
    // passes on 0.2.
    _graphic->SetColor(color.WithAlpha(color.a * _graphic->Alpha()));
}

float NativeGraphicObject::Alpha() const {
    return _graphic->Alpha();
}

void NativeGraphicObject::SetAlpha(float alpha) {
    _graphic->SetAlpha(alpha);
}

Ref<Material> NativeGraphicObject::Material() const {
    return _graphic->GetMaterial();
}

void NativeGraphicObject::SetMaterial(const Ref<Velder::Material>& material) {
    _graphic->SetMaterial(material);
}

Ref<Material> NativeGraphicObject::OwnMaterial() {
    return _graphic->OwnMaterial();
}

namespace GraphicObjectLoader {

Ref<IGraphicObject> Load(const Ref<Transform>& trans, bool recursive) {
    return NativeGraphicObject::Load(trans, recursive);
}

} // namespace GraphicObjectLoader
} // namespace Tessaro::GUIAnimation

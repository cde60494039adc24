#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/object.h"

namespace Velder {
class Graphic;
class Material;
class Transform;
} // namespace Velder

namespace Tessaro::GUIAnimation {

/// What the colour, opacity and uniform effects change on a graphic.
class IGraphicObject {
public:
    virtual ~IGraphicObject() = default;

    virtual Velder::Color Color() const = 0;
    /// The alpha given multiplies the one that the graphic has.
    virtual void SetColor(Velder::Color color) = 0;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual Velder::Ref<Velder::Material> Material() const = 0;
    virtual void SetMaterial(const Velder::Ref<Velder::Material>& material) = 0;
    /// Its material, copied on first use so that changing it changes this graphic alone; none without one.
    virtual Velder::Ref<Velder::Material> OwnMaterial() = 0;
    virtual void Refresh() = 0;
};

/// An engine UI graphic seen as an `IGraphicObject`.
class NativeGraphicObject final : public Velder::Object, public IGraphicObject {
public:
    /// The first graphic on the root, or with `searchInChild` on it or below it; none without one.
    static Velder::Ref<NativeGraphicObject> Load(const Velder::Ref<Velder::Transform>& root, bool searchInChild);

    explicit NativeGraphicObject(Velder::Ref<Velder::Graphic> graphic) : _graphic(std::move(graphic)) {}

    Velder::Color Color() const override;
    void SetColor(Velder::Color color) override;
    float Alpha() const override;
    void SetAlpha(float alpha) override;
    Velder::Ref<Velder::Material> Material() const override;
    void SetMaterial(const Velder::Ref<Velder::Material>& material) override;
    Velder::Ref<Velder::Material> OwnMaterial() override;
    void Refresh() override {}

private:
    Velder::Ref<Velder::Graphic> _graphic;
};

namespace GraphicObjectLoader {

Velder::Ref<IGraphicObject> Load(const Velder::Ref<Velder::Transform>& trans, bool recursive);

} // namespace GraphicObjectLoader

} // namespace Tessaro::GUIAnimation

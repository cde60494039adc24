#pragma once

#include "engine/ui/graphics/graphic.h"

namespace Velder {

/// Shows a texture, such as a download or what a camera drew.
class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    const Ref<Texture>& GetTexture() const { return _texture; }
    void SetTexture(const Ref<Texture>& texture);
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv);

protected:
    void OnPopulateMesh(Geometry& mesh) override;
    Ref<Texture> MainTexture() const override { return _texture; }

private:
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace Velder

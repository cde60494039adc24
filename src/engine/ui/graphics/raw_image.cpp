/*
 * Stretches the part of a texture that the UV rectangle names over the whole rectangle; both
 * setters mark the mesh stale, because the built surface holds the texture and the coordinates
 * until it is built again.
 */
#include "engine/ui/graphics/raw_image.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/texture.h"

namespace Velder {

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Property("texture", &RawImage::GetTexture, &RawImage::SetTexture);
    type.Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}
VELDER_REGISTER(RawImage);

void RawImage::SetTexture(const Ref<Texture>& texture) {
    _texture = texture;
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
    _uvRect = uv;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(Geometry& mesh) {
    mesh.AddQuad(GetRectTransform()->GetRect(), _uvRect, GetColor());
}

} // namespace Velder

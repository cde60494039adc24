#pragma once

#include "engine/core/asset.h"
#include "engine/picture/atlas_index.h"
#include "engine/render/texture/sprite.h"

#include <map>

namespace Velder {

/// The sprites of one folder of the art. "Icons" is the folder `art/Icons`.
class SpriteAtlas final : public Asset {
public:
    /// `folder` holds the built pictures that the entries name.
    SpriteAtlas(std::string folder, const std::vector<AtlasEntry>& entries);

    /// None for an unknown name.
    Ref<Sprite> GetSprite(std::string_view name) const;
    /// One picture by itself, with texture coordinates from 0 to 1; none for an unknown name.
    Ref<Texture> GetTexture(std::string_view name);
    /// The sprite of that name drawn from its own file, with its pivot, scale and borders; none for an unknown name.
    /// A page goes to the device from the finest level that any of its pictures is drawn at, so a picture that one
    /// screen shows large by itself, and others small among its neighbours, takes this form there: it then brings
    /// only itself to the device sharp, and the page stays at the smaller level that the others need.
    Ref<Sprite> GetSpriteAlone(std::string_view name);
    /// In the order of their names.
    std::vector<Ref<Sprite>> Sprites() const;
    int SpriteCount() const { return static_cast<int>(_sprites.size()); }

private:
    Ref<Texture> TextureOf(const std::string& file, int width, int height);

    std::string _folder;
    std::map<std::string, Ref<Sprite>, std::less<>> _sprites;
    std::map<std::string, Ref<Sprite>, std::less<>> _spritesAlone;
    std::map<std::string, Ref<Texture>> _texturesByFile;
};

} // namespace Velder

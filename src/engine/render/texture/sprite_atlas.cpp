/*
 * Builds one sprite per entry at construction and looks them up by name. Sprites on the same page
 * share one texture through a cache keyed by file name. A picture wanted by itself gets a texture
 * from its own file through that same cache, and its sprite is made on first request and kept.
 */
#include "engine/render/texture/sprite_atlas.h"

namespace Velder {

SpriteAtlas::SpriteAtlas(std::string folder, const std::vector<AtlasEntry>& entries) : _folder(std::move(folder)) {
    for (const AtlasEntry& entry : entries) {
        const Rect area{static_cast<float>(entry.x), static_cast<float>(entry.y), static_cast<float>(entry.width),
                        static_cast<float>(entry.height)};
        const Ref<Sprite> sprite = Make<Sprite>(
            TextureOf(entry.file, entry.fileWidth, entry.fileHeight), area, Vector2{entry.pivot[0], entry.pivot[1]},
            entry.pixelsPerUnit, Vector4{entry.border[0], entry.border[1], entry.border[2], entry.border[3]});
        sprite->SetName(entry.name);
        // Of two entries with the same name the first stays, as `emplace` does not replace.
        _sprites.emplace(entry.name, sprite);
    }
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

Ref<Texture> SpriteAtlas::GetTexture(std::string_view name) {
    const Ref<Sprite> sprite = GetSprite(name);
    if (!sprite) {
        return nullptr;
    }
    const Vector2 size = sprite->PixelSize();
    // The picture's own file is taken to be as large as its rectangle on the page.
    const Ref<Texture> texture =
        TextureOf(std::string(name) + ".png", static_cast<int>(size.x), static_cast<int>(size.y));
    texture->SetName(std::string(name));
    return texture;
}

Ref<Sprite> SpriteAtlas::GetSpriteAlone(std::string_view name) {
    if (const auto known = _spritesAlone.find(name); known != _spritesAlone.end()) {
        return known->second;
    }
    const Ref<Sprite> onPage = GetSprite(name);
    if (!onPage) {
        return nullptr;
    }
    const Vector2 size = onPage->PixelSize();
    // Only the rectangle's origin changes: a picture at 128, 64 on its page, 64 by 32 in size,
    // becomes 0, 0, 64, 32 here.
    const Ref<Sprite> alone = Make<Sprite>(GetTexture(name), Rect{0, 0, size.x, size.y}, onPage->Pivot(),
                                           onPage->PixelsPerUnit(), onPage->Border());
    alone->SetName(std::string(name));
    return _spritesAlone[std::string(name)] = alone;
}

std::vector<Ref<Sprite>> SpriteAtlas::Sprites() const {
    std::vector<Ref<Sprite>> sprites;
    for (const auto& [name, sprite] : _sprites) {
        sprites.push_back(sprite);
    }
    return sprites;
}

Ref<Texture> SpriteAtlas::TextureOf(const std::string& file, int width, int height) {
    // An unknown file gets an empty slot that is filled below. For a known one the width and
    // height passed in are ignored, so the first request settles the size.
    Ref<Texture>& texture = _texturesByFile[file];
    if (!texture) {
        texture = Make<Texture>(_folder + "/" + file, width, height);
    }
    return texture;
}

} // namespace Velder

// Makes the built art loadable as resources: "Icons" is an atlas, "Icons/coin" a sprite or a texture. A picture that
// data names and the art lacks shows as the placeholder.

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/render/texture/sprite_atlas.h"

namespace Velder {
namespace {

Ref<SpriteAtlas> ReadAtlas(const std::string& indexFile, const std::string& path) {
    const std::optional<std::vector<AtlasEntry>> entries = AtlasIndex::Read(indexFile);
    if (!entries) {
        Debug::LogError("The atlas " + indexFile + " is damaged");
        return nullptr;
    }
    const Ref<SpriteAtlas> atlas = Make<SpriteAtlas>(indexFile.substr(0, indexFile.rfind('/')), *entries);
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so "Icons" stays whole while
    // "UI/Icons" becomes "Icons".
    atlas->SetName(path.substr(path.rfind('/') + 1));
    return atlas;
}

/// The empty path is the art folder itself.
Ref<SpriteAtlas> FindAtlas(const std::string& path) {
    // Holds its atlases for the rest of the program, so the three loaders share them and an index
    // is not read twice.
    static std::map<std::string, Ref<SpriteAtlas>> atlases;
    if (const auto known = atlases.find(path); known != atlases.end()) {
        return known->second;
    }
    const std::string folder = path.empty() ? "art/" : "art/" + path + "/";
    const std::string indexFile = Application::FindAsset(folder + AtlasIndex::kFileName);
    // A folder without an index is not remembered and is looked up again at the next request.
    if (indexFile.empty()) {
        return nullptr;
    }
    // A damaged atlas is stored as none, so its error is logged once and not for every picture
    // asked of it.
    return atlases[path] = ReadAtlas(indexFile, path);
}

Ref<SpriteAtlas> AtlasHolding(const std::string& picturePath) {
    const std::size_t slash = picturePath.rfind('/');
    // "Icons/coin" leads to the atlas "Icons", and plain "coin" to that of the art folder itself.
    return FindAtlas(slash == std::string::npos ? "" : picturePath.substr(0, slash));
}

std::string NameIn(const std::string& picturePath) {
    return picturePath.substr(picturePath.rfind('/') + 1);
}

Ref<Object> LoadAtlas(const std::string& path) {
    return FindAtlas(path);
}

Ref<Object> LoadSprite(const std::string& path) {
    const Ref<SpriteAtlas> atlas = AtlasHolding(path);
    return atlas ? atlas->GetSprite(NameIn(path)) : nullptr;
}

Ref<Object> LoadTexture(const std::string& path) {
    const Ref<SpriteAtlas> atlas = AtlasHolding(path);
    return atlas ? atlas->GetTexture(NameIn(path)) : nullptr;
}

Ref<Object> SpriteStandIn() {
    return Sprite::Placeholder();
}

Ref<Object> TextureStandIn() {
    return Texture::Placeholder();
}

[[maybe_unused]] const bool loadersAdded[] = {
    Resources::AddLoader(TypeOf<SpriteAtlas>(), &LoadAtlas),   Resources::AddLoader(TypeOf<Sprite>(), &LoadSprite),
    Resources::AddLoader(TypeOf<Texture>(), &LoadTexture),     Resources::AddStandIn(TypeOf<Sprite>(), &SpriteStandIn),
    Resources::AddStandIn(TypeOf<Texture>(), &TextureStandIn),
};

} // namespace
} // namespace Velder

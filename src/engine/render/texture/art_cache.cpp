// Makes the built art loadable as resources: "Icons" is an atlas, "Icons/coin" a sprite or a texture.

#include "engine/render/texture/art_cache.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/frame_loop.h"

#include <map>

namespace Velder::ArtCache {
namespace {

std::map<std::string, Ref<SpriteAtlas>>& Atlases() {
    static auto& atlases = *new std::map<std::string, Ref<SpriteAtlas>>;
    return atlases;
}

/// A release that waits for frames to be drawn.
struct PendingRelease {
    int dueFrame = 0;
    int sinceFrame = 0;
    std::vector<Ref<Texture>> kept;
};

std::vector<PendingRelease>& Pending() {
    static auto& pending = *new std::vector<PendingRelease>;
    return pending;
}

void ReleaseWhatIsDue() {
    const int now = Time::FrameCount();
    std::erase_if(Pending(), [now](const PendingRelease& release) {
        if (release.dueFrame > now) {
            return false;
        }
        ReleaseUnusedSince(release.sinceFrame, release.kept);
        return true;
    });
}

void OnSceneLoaded(const Scene&, LoadSceneMode mode) {
    static int previousChange = 0;
    if (mode != LoadSceneMode::Single) {
        return;
    }
    // What nothing has used since the change before this one belongs to no scene that is still shown. It goes
    // before the pictures that the new scene has asked for as it woke are read, so that the two sets are never
    // held at once.
    ReleaseUnusedSince(previousChange);
    previousChange = Time::FrameCount();
}

Ref<SpriteAtlas> ReadAtlas(const std::string& indexFile, const std::string& path) {
    const std::optional<std::vector<AtlasEntry>> entries = AtlasIndex::Read(indexFile);
    if (!entries) {
        Debug::LogError("The atlas " + indexFile + " is damaged");
        return nullptr;
    }
    const Ref<SpriteAtlas> atlas = Make<SpriteAtlas>(indexFile.substr(0, indexFile.rfind('/')), *entries);
    atlas->SetName(path.substr(path.rfind('/') + 1));
    return atlas;
}

Ref<SpriteAtlas> AtlasHolding(const std::string& picturePath) {
    const std::size_t slash = picturePath.rfind('/');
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

[[maybe_unused]] const bool loadersAdded[] = {
    Resources::AddLoader(TypeOf<SpriteAtlas>(), &LoadAtlas),
    Resources::AddLoader(TypeOf<Sprite>(), &LoadSprite),
    Resources::AddLoader(TypeOf<Texture>(), &LoadTexture),
    (FrameLoop::On(FramePhase::Begin).Add(&ReleaseWhatIsDue), true),
    (SceneManager::SceneLoaded().Add(&OnSceneLoaded), true),
};

} // namespace

Ref<SpriteAtlas> FindAtlas(const std::string& path) {
    if (const auto known = Atlases().find(path); known != Atlases().end()) {
        return known->second;
    }
    const std::string folder = path.empty() ? "art/" : "art/" + path + "/";
    const std::string indexFile = Application::FindAsset(folder + AtlasIndex::kFileName);
    if (indexFile.empty()) {
        return nullptr;
    }
    return Atlases()[path] = ReadAtlas(indexFile, path);
}

int ReleaseUnusedSince(int frame, const std::vector<Ref<Texture>>& kept) {
    int released = 0;
    for (const auto& [path, atlas] : Atlases()) {
        released += atlas ? atlas->ReleaseUnusedSince(frame, kept) : 0;
    }
    return released;
}

void ReleaseUnusedAfter(int frames, std::vector<Ref<Texture>> kept) {
    const int now = Time::FrameCount();
    Pending().push_back({now + frames, now, std::move(kept)});
}

} // namespace Velder::ArtCache

#pragma once

#include "engine/core/object.h"

#include <string>
#include <vector>

namespace Velder {

class SpriteAtlas;
class Texture;

/// The atlases of the built art, each read once and kept. Their pictures reach the device when first drawn, and
/// give that memory back once nothing draws them or asks for them any longer; a later drawing reads them again.
///
/// A scene change is where most pictures go out of use. When a scene has loaded, the pictures that nothing has drawn
/// or asked for since the change before it are let go, before the new scene's own are read. So a scene change that
/// passes through an empty scene lets go of the old scene's pictures as the next one comes, and keeps those that
/// both show.
namespace ArtCache {

/// The atlas of a folder of the art; the empty path is the art folder itself. None when the folder has no atlas.
Ref<SpriteAtlas> FindAtlas(const std::string& path);
/// Lets go of the pictures that nothing has drawn or asked for since `frame`, but those `kept`, and says how many
/// they were.
int ReleaseUnusedSince(int frame, const std::vector<Ref<Texture>>& kept = {});
/// After `frames` more frames have been drawn, lets go of the pictures that nothing has drawn or asked for from
/// this frame on, but those `kept`. For a screen that has just closed, whose pictures are not shown by what stays.
void ReleaseUnusedAfter(int frames, std::vector<Ref<Texture>> kept = {});

} // namespace ArtCache
} // namespace Velder

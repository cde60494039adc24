#pragma once

#include "engine/picture/atlas_index.h"
#include "engine/picture/picture.h"

namespace ArtBuild {

/// Gives every entry, whose name and size are known, its file and its place in it. Small pictures share pages;
/// a big one keeps the file `<name>.png` to itself.
void PackAtlas(std::vector<Velder::AtlasEntry>& entries);

bool StandsAlone(const Velder::AtlasEntry& entry);

/// Copies a picture to its place on a page and repeats its edges into the gutter around it.
void PasteWithGutter(const Velder::Picture& picture, const Velder::AtlasEntry& entry, Velder::Picture& page);

} // namespace ArtBuild

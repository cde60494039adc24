#pragma once

#include "engine/picture/atlas_index.h"
#include "engine/picture/picture.h"

#include <set>

namespace ArtBuild {

/// Gives every entry, whose name and size are known, its file and its place in it. Small pictures share pages;
/// a big one, and those named in `keptApart`, keep the file `<name>.png` to themselves.
void PackAtlas(std::vector<Velder::AtlasEntry>& entries, const std::set<std::string>& keptApart = {});

/// Whether a packed entry lies on a page that it shares.
bool SharesAPage(const Velder::AtlasEntry& entry);

/// Copies a picture to its place on a page and repeats its edges into the gutter around it.
void PasteWithGutter(const Velder::Picture& picture, const Velder::AtlasEntry& entry, Velder::Picture& page);

} // namespace ArtBuild

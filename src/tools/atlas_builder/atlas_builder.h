#pragma once

#include "engine/picture/atlas_index.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace ArtBuild {

/// Turns the SVG drawings of one folder into an atlas: a PNG for each drawing, the shared pages and the index.
/// Pictures are cached under a digest of what they are made from, so only changed ones are drawn again.
class AtlasBuilder {
public:
    AtlasBuilder(std::filesystem::path outputFolder, std::filesystem::path cacheFolder);

    /// Throws `std::runtime_error`, naming the drawing, when one cannot be used.
    void Build(const std::vector<std::filesystem::path>& drawings);

private:
    using Producer = std::function<void(const std::filesystem::path& target)>;

    void ClearOutput() const;
    Velder::AtlasEntry Rasterise(const std::filesystem::path& drawing);
    void ComposePage(const std::vector<Velder::AtlasEntry>& entries) const;
    void Publish(const std::string& file, const std::string& digest, const Producer& produce) const;

    std::filesystem::path _outputFolder;
    std::filesystem::path _cacheFolder;
    std::map<std::string, std::string> _digestByName;
    /// The drawings that keep a file of their own, however small.
    std::set<std::string> _keptApart;
};

} // namespace ArtBuild

/*
 * Draws SVG files to PNG with an external converter, packs the small ones onto shared pages and
 * writes an index of where each lies. The order in Build is fixed: the output is emptied, every
 * drawing is rasterised and measured, packing uses those sizes, and pages are composed from the
 * single PNGs already in the output folder. Rasterise records a digest under each name, and
 * ComposePage builds the page's own digest from them. Both hand their work to Publish, which runs
 * it only when the cache has no file of that digest.
 */
#include "tools/atlas_builder/atlas_builder.h"

#include "tools/atlas_builder/atlas_packer.h"

#include <fmt/core.h>
#include <pugixml.hpp>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace Velder;
namespace fs = std::filesystem;

namespace ArtBuild {
namespace {

[[noreturn]] void Fail(const fs::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": " + reason);
}

// Names a cache file: sixteen hexadecimal digits of the hash, then the length, so five bytes of
// content end in "-5". The standard does not fix what std::hash returns, so another standard
// library may name the same content differently and draw it anew.
std::string Digest(const std::string& content) {
    return fmt::format("{:016x}-{}", std::hash<std::string>{}(content), content.size());
}

void RunConverter(const fs::path& drawing, const fs::path& target) {
    std::string program = "rsvg-convert";
    std::string output = "--output=" + target.string();
    // An absolute path begins with a slash, so a drawing whose name starts with a dash is not
    // taken for an option.
    std::string input = fs::absolute(drawing).string();
    char* arguments[] = {program.data(), output.data(), input.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Fail(drawing, "rsvg-convert is not installed");
    }
    // The raw status is zero only for a normal exit with code 0, so a converter killed by a signal
    // fails here too.
    if (waitpid(child, &status, 0) != child || status != 0) {
        Fail(drawing, "rsvg-convert could not draw it");
    }
}

void ReadNumbers(const fs::path& drawing, const pugi::xml_node& root, const char* name, std::span<float> numbers) {
    const pugi::xml_attribute attribute = root.attribute(name);
    if (!attribute) {
        return;
    }
    std::istringstream text(attribute.value());
    for (float& number : numbers) {
        text >> number;
    }
    std::string rest;
    // Reaching the end of the text with the last number does not count as a failure of the stream;
    // any further word does.
    if (!text || text >> rest) {
        Fail(drawing, fmt::format("{} needs {} number(s)", name, numbers.size()));
    }
}

/// Reads the drawing's data attributes: its border, pivot and pixels per unit into `entry`, and whether it asks for a
/// file of its own into `keptApart`.
void ReadAttributes(const fs::path& drawing, const std::string& source, AtlasEntry& entry,
                    std::set<std::string>& keptApart) {
    pugi::xml_document document;
    if (const pugi::xml_parse_result parsed = document.load_buffer(source.data(), source.size()); !parsed) {
        Fail(drawing, parsed.description());
    }
    const pugi::xml_node root = document.document_element();
    ReadNumbers(drawing, root, "data-border", entry.border);
    ReadNumbers(drawing, root, "data-pivot", entry.pivot);
    ReadNumbers(drawing, root, "data-ppu", {&entry.pixelsPerUnit, 1});
    // This also tests the entry's default when the attribute is missing, so that default has to be
    // positive.
    if (entry.pixelsPerUnit <= 0) {
        Fail(drawing, "data-ppu must be positive");
    }
    // A missing attribute reads as false.
    if (root.attribute("data-alone").as_bool()) {
        keptApart.insert(entry.name);
    }
}

} // namespace

AtlasBuilder::AtlasBuilder(fs::path outputFolder, fs::path cacheFolder)
    : _outputFolder(std::move(outputFolder)), _cacheFolder(std::move(cacheFolder)) {}

void AtlasBuilder::Build(const std::vector<fs::path>& drawings) {
    fs::create_directories(_cacheFolder);
    fs::create_directories(_outputFolder);
    ClearOutput();

    std::vector<AtlasEntry> entries;
    for (const fs::path& drawing : drawings) {
        entries.push_back(Rasterise(drawing));
    }
    // Needs the size of every picture and the names that Rasterise put into `_keptApart`, so it
    // cannot start before the loop above is done.
    PackAtlas(entries, _keptApart);

    std::map<std::string, std::vector<AtlasEntry>> pages;
    for (const AtlasEntry& entry : entries) {
        // An entry with a file of its own was already published by Rasterise and needs no page.
        if (SharesAPage(entry)) {
            pages[entry.file].push_back(entry);
        }
    }
    for (const auto& [file, entriesOfPage] : pages) {
        ComposePage(entriesOfPage);
    }

    // Written last: ClearOutput removed the old index, so a build that throws earlier leaves none
    // that describes pictures which are not there.
    const fs::path index = _outputFolder / AtlasIndex::kFileName;
    if (!AtlasIndex::Write(index, entries)) {
        Fail(index, "cannot be written");
    }
}

void AtlasBuilder::ClearOutput() const {
    // Sub-folders are atlases of their own.
    for (const fs::directory_entry& item : fs::directory_iterator(_outputFolder)) {
        // Removes the PNGs of drawings that no longer exist along with the rest; files of other
        // kinds stay.
        if (item.path().extension() == ".png" || item.path().filename() == AtlasIndex::kFileName) {
            fs::remove(item.path());
        }
    }
}

AtlasEntry AtlasBuilder::Rasterise(const fs::path& drawing) {
    std::ostringstream source;
    // A file that is missing or empty leaves the source empty, which ReadAttributes then refuses
    // as XML, naming the drawing.
    source << std::ifstream(drawing).rdbuf();

    AtlasEntry entry;
    entry.name = drawing.stem();
    ReadAttributes(drawing, source.str(), entry, _keptApart);

    const std::string file = entry.name + ".png";
    // The name is no part of the digest, so two drawings with the same content share one cached
    // picture.
    _digestByName[entry.name] = Digest(source.str());
    Publish(file, _digestByName[entry.name], [&](const fs::path& target) { RunConverter(drawing, target); });
    // The size comes from the header of the finished PNG, not from the SVG, so packing works with
    // the pixels that the converter really made.
    if (!stbi_info((_outputFolder / file).c_str(), &entry.width, &entry.height, nullptr)) {
        Fail(drawing, "its picture cannot be read");
    }
    return entry;
}

// Expects at least one entry, all of the same page; Build creates a page's list by adding its
// first entry. The recipe holds whatever decides the page's pixels: its size, the gutter, and each
// picture's digest and place. Moving or redrawing one picture therefore gives another digest and a
// new page.
void AtlasBuilder::ComposePage(const std::vector<AtlasEntry>& entries) const {
    const AtlasEntry& first = entries.front();
    std::string recipe = fmt::format("{} {} {}", first.fileWidth, first.fileHeight, AtlasIndex::kGutter);
    for (const AtlasEntry& entry : entries) {
        recipe += fmt::format(" {} {} {}", _digestByName.at(entry.name), entry.x, entry.y);
    }
    Publish(first.file, Digest(recipe), [&](const fs::path& target) {
        Picture page(first.fileWidth, first.fileHeight);
        for (const AtlasEntry& entry : entries) {
            const fs::path file = _outputFolder / (entry.name + ".png");
            const std::optional<Picture> picture = Picture::Load(file);
            if (!picture) {
                Fail(file, "cannot be read");
            }
            PasteWithGutter(*picture, entry, page);
        }
        if (!page.SavePng(target)) {
            Fail(target, "cannot be written");
        }
    });
}

void AtlasBuilder::Publish(const std::string& file, const std::string& digest, const Producer& produce) const {
    const fs::path cached = _cacheFolder / (digest + ".png");
    if (!fs::exists(cached)) {
        // Several builds may share the cache, and none may see half a file.
        const fs::path unfinished = _cacheFolder / fmt::format("{}.{}.tmp", digest, getpid());
        // If this throws, the rename is not reached and the cache has no file under the final
        // name.
        produce(unfinished);
        // Both names lie in one folder, so the rename replaces the target in one step. When two
        // builds make the same digest, the later one puts an equivalent picture in its place.
        fs::rename(unfinished, cached);
    }
    fs::copy_file(cached, _outputFolder / file, fs::copy_options::overwrite_existing);
}

} // namespace ArtBuild

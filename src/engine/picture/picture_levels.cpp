/*
 * Decodes a picture into its chain of smaller levels, or hands its rows to a reader, without
 * holding more full-size pixels than needed where the rows can be read one at a time. DecodeLevels
 * tries PngRows first and falls back to decoding the whole picture. Either way the rows go from
 * the top down into LevelMaker, through NextRow and then AddRow, and Take hands over the finished
 * levels. LoadRows makes the same choice of decoder but passes the rows straight on.
 */
#include "engine/picture/picture_levels.h"

#include "engine/picture/png_rows.h"
#include "engine/picture/rows.h"
#include "engine/picture/whole_picture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <ranges>

namespace Velder {
namespace {

/// Makes the levels of a picture from its rows, given from the top down. A level that is kept is written where it
/// stays; one that is not keeps only the two rows that the next level samples last.
class LevelMaker {
public:
    LevelMaker(int width, int height, const LevelsWanted& wanted) {
        // At least one level is made, and the first one kept is held within the chain, so Take has
        // something to return.
        const int count = std::max(wanted.count(width, height), 1);
        _first = std::clamp(wanted.first, 0, count - 1);
        _levels.reserve(count);
        for (int level = 0; level < count; ++level) {
            Level& made = _levels.emplace_back(width, height, level >= _first);
            // The last level gets no halving, which is what ends the chain in Arrived.
            if (level + 1 < count) {
                made.halving.emplace(width, height);
                made.nextMade = made.halving->Height() - 1;
                width = made.halving->Width();
                height = made.halving->Height();
                made.madeRow.resize(width);
            }
        }
    }

    /// Where the next row of level 0 goes; `AddRow` takes it from there.
    Pixel* NextRow() { return _levels[0].RowAt(_levels[0].nextRow); }

    // Call it once the row from NextRow is completely filled, as smaller levels are made from it
    // at once, and no more often than the picture has rows.
    void AddRow() { Arrived(0); }

    // Moves the pictures out, so it is for one call after the last row.
    PictureLevels Take() {
        PictureLevels levels{_first, {}};
        for (Level& level : _levels | std::views::drop(_first)) {
            levels.pictures.push_back(std::move(level.kept));
        }
        return levels;
    }

private:
    struct Level {
        Level(int width, int height, bool keep) : width(width), nextRow(height - 1) {
            if (keep) {
                kept = Picture(width, height);
            } else {
                recent.resize(2 * static_cast<std::size_t>(width));
            }
        }

        Pixel* RowAt(int y) {
            // Without a kept picture, two neighbouring rows share the buffer by parity: row 2 goes
            // to the first half, row 3 to the second, and row 1 then overwrites row 3.
            return kept.Width() != 0 ? &kept.At(0, y) : recent.data() + static_cast<std::size_t>(y % 2) * width;
        }

        int width = 0;
        /// The next row to arrive, counted from the bottom.
        int nextRow = 0;
        Picture kept;
        std::vector<Pixel> recent;
        /// How the next level is made of this one, and which of its rows is to be made next.
        std::optional<Halving> halving;
        int nextMade = -1;
        std::vector<Pixel> madeRow;
    };

    /// Level `index` has its next row in place: the next level makes every row that needs nothing further down.
    void Arrived(std::size_t index) {
        Level& level = _levels[index];
        const int arrived = level.nextRow--;
        if (!level.halving) {
            return;
        }
        // Rows come from the top, so a row can be made once its lower source is there. Four rows
        // become two and then one: rows 3 and 2 give row 1 of the next level, rows 1 and 0 give
        // its row 0, and that completes the single row of the last. Waiting longer would let new
        // rows overwrite sources in the two-row buffer.
        for (; level.nextMade >= 0 && level.halving->SourceRows(level.nextMade).first >= arrived; --level.nextMade) {
            const auto [lower, upper] = level.halving->SourceRows(level.nextMade);
            Level& next = _levels[index + 1];
            Pixel* target = next.RowAt(next.nextRow);
            level.halving->MakeRow(level.nextMade, level.RowAt(lower), level.RowAt(upper), target);
            Arrived(index + 1);
        }
    }

    int _first = 0;
    std::vector<Level> _levels;
};

std::optional<PictureLevels> DecodeRows(PngRows& rows, const LevelsWanted& wanted) {
    LevelMaker maker(rows.Width(), rows.Height(), wanted);
    for (int y = 0; y < rows.Height(); ++y) {
        Pixel* row = maker.NextRow();
        if (!rows.ReadRow(row)) {
            return std::nullopt;
        }
        // Must come before AddRow, so that the smaller levels average premultiplied colours too.
        if (wanted.premultiplied) {
            Premultiply({row, static_cast<std::size_t>(rows.Width())});
        }
        maker.AddRow();
    }
    // Having all the rows is not enough: the levels are given up if the data does not end as it
    // should.
    if (!rows.EndsWhole()) {
        return std::nullopt;
    }
    return maker.Take();
}

/// Other kinds of picture are decoded whole first.
std::optional<PictureLevels> DecodeWholeLevels(std::span<const std::uint8_t> bytes, const LevelsWanted& wanted) {
    const std::optional<WholePicture> decoded = DecodeWhole(bytes);
    if (!decoded) {
        return std::nullopt;
    }
    LevelMaker maker(decoded->width, decoded->height, wanted);
    for (int y = 0; y < decoded->height; ++y) {
        Pixel* row = maker.NextRow();
        // The decoded rows are stored from the top down, the order that LevelMaker expects.
        std::copy_n(decoded->pixels.get() + static_cast<std::size_t>(y) * decoded->width, decoded->width, row);
        if (wanted.premultiplied) {
            Premultiply({row, static_cast<std::size_t>(decoded->width)});
        }
        maker.AddRow();
    }
    return maker.Take();
}

} // namespace

std::optional<PictureLevels> DecodeLevels(std::span<const std::uint8_t> bytes, const LevelsWanted& wanted) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    if (PngRows rows(bytes); rows.IsReadable()) {
        // The size is checked against the data before LevelMaker allocates by it. Data that
        // PngRows can read is not tried again with the other decoder if it fails later.
        return FitsItsData(bytes, rows.Width(), rows.Height()) ? DecodeRows(rows, wanted) : std::nullopt;
    }
    return DecodeWholeLevels(bytes, wanted);
}

namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    // The file is opened at its end, so the position is its size. An empty file gives an empty
    // vector, not none, which is why the callers check for that themselves.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<PictureLevels> LoadLevels(const std::string& path, const LevelsWanted& wanted) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
    return bytes ? DecodeLevels(*bytes, wanted) : std::nullopt;
}

// The reader gets the size first, then the rows from the top down, numbered from the bottom. A
// false result can come after rows were delivered, so what was received counts only on true.
bool LoadRows(const std::string& path, const RowReader& reader) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
    if (!bytes || bytes->empty()) {
        return false;
    }
    if (PngRows rows(*bytes); rows.IsReadable()) {
        if (!FitsItsData(*bytes, rows.Width(), rows.Height())) {
            return false;
        }
        reader.size(rows.Width(), rows.Height());
        std::vector<Pixel> row(static_cast<std::size_t>(rows.Width()));
        for (int y = rows.Height() - 1; y >= 0; --y) {
            if (!rows.ReadRow(row.data())) {
                return false;
            }
            // The next row is read into the same buffer, so a reader has to copy what it wants to
            // keep.
            reader.row(y, row);
        }
        return rows.EndsWhole();
    }
    const std::optional<WholePicture> decoded = DecodeWhole(*bytes);
    if (!decoded) {
        return false;
    }
    reader.size(decoded->width, decoded->height);
    for (int y = decoded->height - 1; y >= 0; --y) {
        // Row numbers count from the bottom but storage from the top: at height 3, row 2 is the
        // first one stored.
        reader.row(y, {decoded->pixels.get() + static_cast<std::size_t>(decoded->height - 1 - y) * decoded->width,
                       static_cast<std::size_t>(decoded->width)});
    }
    return true;
}

} // namespace Velder

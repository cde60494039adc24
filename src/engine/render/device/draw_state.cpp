/*
 * Turns draw states into lines of text and back. Both directions share the `kBlends` names and a
 * fixed order of words, so a change to what `ToText` or `KindText` writes needs the same change in
 * the reader. Reading is strict: a line that departs from the written form gives no state, and
 * `ListFromText` passes over it and goes on.
 */
#include "engine/render/device/draw_state.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace Velder {
namespace {

// Indexed by the value of `BlendMode`, in both directions, so the order must follow the enum.
constexpr std::array<std::string_view, 3> kBlends = {"opaque", "alpha", "additive"};

// The text holds no spaces, because `FromText` splits a line into words at them.
std::string KindText(const DrawState::TextureKind& kind) {
    std::string text = kind.grey ? "grey:" : "rgba:";
    text += kind.widthIsPowerOfTwo ? "pot-" : "npot-";
    text += kind.heightIsPowerOfTwo ? "pot" : "npot";
    text += kind.hasMipLevels ? ",mips" : "";
    text += kind.samplesMipLevels ? ",sampled" : "";
    text += kind.point ? ",point" : "";
    text += kind.repeats ? ",repeats" : "";
    return text;
}

// Eats the text from the front: "rgba:npot-pot,mips" leaves `grey` and `widthIsPowerOfTwo` false,
// sets `heightIsPowerOfTwo` and `hasMipLevels`, and ends empty.
std::optional<DrawState::TextureKind> KindFromText(std::string_view text) {
    DrawState::TextureKind kind;
    const auto take = [&](std::string_view prefix) {
        if (!text.starts_with(prefix)) {
            return false;
        }
        text.remove_prefix(prefix.size());
        return true;
    };
    // The second `take` runs only if the first found nothing, so the flag is set just when its own
    // prefix is there.
    if (!take("rgba:") && !(kind.grey = take("grey:"))) {
        return std::nullopt;
    }
    if (!take("npot-") && !(kind.widthIsPowerOfTwo = take("pot-"))) {
        return std::nullopt;
    }
    if (!take("npot") && !(kind.heightIsPowerOfTwo = take("pot"))) {
        return std::nullopt;
    }
    kind.hasMipLevels = take(",mips");
    kind.samplesMipLevels = take(",sampled");
    kind.point = take(",point");
    kind.repeats = take(",repeats");
    // Anything left over is an unknown, repeated or misplaced suffix. Sampling smaller levels
    // without having them is a contradiction.
    if (!text.empty() || (kind.samplesMipLevels && !kind.hasMipLevels)) {
        return std::nullopt;
    }
    return kind;
}

} // namespace

std::string DrawState::ToText() const {
    std::string text = shader + (evenColors ? " even " : " uneven ");
    text += kBlends[static_cast<std::size_t>(blend)];
    text += depthTest ? " depth" : " nodepth";
    for (const TextureKind& kind : textures) {
        text += ' ' + KindText(kind);
    }
    return text;
}

std::optional<DrawState> DrawState::FromText(std::string_view line) {
    std::istringstream words{std::string(line)};
    DrawState state;
    std::string colors;
    std::string blend;
    std::string depth;
    // The shader name is read as one word, so it can hold no spaces. Finding the shader here is
    // also what lets the texture count below use `Find` without a null check.
    if (!(words >> state.shader >> colors >> blend >> depth) || !Shader::Find(state.shader) ||
        (colors != "even" && colors != "uneven") || (depth != "depth" && depth != "nodepth")) {
        return std::nullopt;
    }
    state.evenColors = colors == "even";
    state.depthTest = depth == "depth";
    const auto named = std::ranges::find(kBlends, blend);
    if (named == kBlends.end()) {
        return std::nullopt;
    }
    state.blend = static_cast<BlendMode>(named - kBlends.begin());
    for (std::string word; words >> word;) {
        const std::optional<TextureKind> kind = KindFromText(word);
        if (!kind) {
            return std::nullopt;
        }
        state.textures.push_back(*kind);
    }
    // The main texture and each of the shader's own.
    if (state.textures.size() != Shader::Find(state.shader)->textures.size() + 1) {
        return std::nullopt;
    }
    return state;
}

std::vector<DrawState> DrawState::ListFromText(std::string_view text) {
    std::vector<DrawState> states;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // A blank line fails at its first word and is skipped like any other that does not read;
        // order and duplicates are kept.
        if (std::optional<DrawState> state = FromText(line)) {
            states.push_back(std::move(*state));
        }
    }
    return states;
}

} // namespace Velder

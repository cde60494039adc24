/*
 * Translates between layer names and numbers and reads layers and masks from data. The lookups
 * share one table, filled from `layers.txt` on first use and kept from then on, so later edits to
 * the file go unseen.
 */
#include "engine/scene/layers.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <array>

namespace Velder {

namespace {

/// Each line of the file is a number and a name.
const std::array<std::string, Layers::Count>& Names() {
    static const auto names = [] {
        std::array<std::string, Layers::Count> read;
        read[Layers::Default] = "Default";
        read[Layers::IgnoreRaycast] = "Ignore Raycast";
        read[Layers::UI] = "UI";
        const std::string file = Files::Read(Application::FindAsset("layers.txt")).value_or("");
        for (const std::string& line : Strings::Split(file, '\n', true)) {
            const std::size_t space = line.find(' ');
            // "8 Deep Water" names layer 8 "Deep Water". A number that does not parse becomes -1,
            // which as an index is huge, so `at` throws for it as it does for 32.
            read.at(ParseInt(line.substr(0, space)).value_or(-1)) = line.substr(space + 1);
        }
        return read;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto found = std::ranges::find(Names(), name);
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    // Of two layers with the same name the lower wins.
    return name.empty() || found == Names().end() ? -1 : static_cast<int>(found - Names().begin());
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? Names()[layer] : "";
}

int Layers::Read(const DataNode& node) {
    // A number takes precedence over a name; an unknown name gives -1 and fails the range check
    // below.
    const int layer = ParseInt(node.Text()).value_or(NameToLayer(node.text));
    if (layer < 0 || layer >= Count) {
        node.Fail("there is no layer '" + node.text + "'");
    }
    return layer;
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        if (const int layer = Layers::NameToLayer(name); layer >= 0) {
            // "Default" and "UI" give 1 | 32 = 33.
            mask.bits |= 1 << layer;
        }
    }
    return mask;
}

void LayerMask::ReadData(const DataNode& node, LoadContext&) {
    if (node.IsScalar()) {
        // `all` has this meaning only on its own; inside a list it is looked up as a layer name.
        bits = node.text == "all" ? All.bits : 1 << Layers::Read(node);
        return;
    }
    bits = 0;
    for (const DataNode& item : node.Items()) {
        bits |= 1 << Layers::Read(item);
    }
}

} // namespace Velder

// Patches as the backend sends them: a JSON line of the document to patch, then the patch.
#include "framework/data/attributes/attr.h"
#include "framework/data/attributes/attr_patcher.h"
#include "framework/data/json/json_attr_parser.h"

#include <exception>
#include <string_view>

// Cuts the input at its first newline into a document and a patch, applies the patch, then diffs
// the document's earlier state against the patched one. Input without a newline, or with a patch
// that is not a list, ends early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Tessaro::Attributes;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    if (split == std::string_view::npos) {
        return 0;
    }
    try {
        const Velder::Ref<Attr> document = JsonAttrParser().ParseString(text.substr(0, split));
        const Velder::Ref<Attr> patch = JsonAttrParser().ParseString(text.substr(split + 1));
        if (!document || !patch || !patch->IsList()) {
            return 0;
        }
        // Patch works on the document itself, so the copy has to be taken first for Diff to have
        // two states to compare.
        const Velder::Ref<Attr> before = document->Clone();
        AttrPatcher::Patch(patch->AsList(), document);
        AttrPatcher::Diff(before, document);
    } catch (const std::exception&) {
    }
    return 0;
}

#pragma once

#include "framework/data/attributes/attr.h"

namespace Tessaro::Attributes {

/// Applies and computes patches: lists of operations such as {"op": "add", "path": "/a/0", "value": 1}.
///
/// Inside a step of a path, "~" stands for a slash and "~0" for a tilde, as the backend writes them.
class AttrPatcher {
public:
    static constexpr std::string_view OpKey = "op";
    static constexpr std::string_view PathKey = "path";
    static constexpr std::string_view ValueKey = "value";
    static constexpr std::string_view FromKey = "from";
    static constexpr std::string_view AddKey = "add";
    static constexpr std::string_view RemoveKey = "remove";
    static constexpr std::string_view ReplaceKey = "replace";
    static constexpr std::string_view MoveKey = "move";
    static constexpr std::string_view CopyKey = "copy";
    static constexpr std::string_view TestKey = "test";

    /// Edits `data` in place and stops with false at the first operation that fails; nothing is undone. A step that
    /// is no valid index into its list raises.
    static bool Patch(const Velder::Ref<AttrList>& patch, const Velder::Ref<Attr>& data);

    /// The patch that turns `origin` into `to`.
    static Velder::Ref<AttrList> Diff(const Velder::Ref<Attr>& origin, const Velder::Ref<Attr>& to);
    static void Diff(const Velder::Ref<Attr>& origin, const Velder::Ref<Attr>& to, const Velder::Ref<AttrList>& patch,
                     const std::string& path);

    static std::vector<std::string> SplitPath(std::string_view path);
};

} // namespace Tessaro::Attributes

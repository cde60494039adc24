/*
 * Edits attribute trees by lists of path-based operations and computes such lists from two trees.
 * Patch hands its operations in order to Apply, which resolves paths into a Target, the parent
 * node plus the last step, and calls the matching edit. Those edits change the parent container in
 * place, so each operation sees the tree as the earlier ones left it. Diff walks two trees in
 * parallel and appends operations whose order allows for this. AddPath builds the escaped paths
 * and SplitPath takes paths apart.
 */
#include "framework/data/attributes/attr_patcher.h"

#include "engine/core/exception.h"
#include "engine/core/text/strings.h"
#include "framework/data/attributes/scalar_text.h"

#include <algorithm>
#include <span>

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

constexpr char PointerSeparator = '/';
constexpr char EscapedPointerSeparator = '~';
constexpr std::string_view EscapedEscapedPointerSeparator = "~0";

// Appends one step and escapes it on the way: the key "a/b~c" added to an empty path gives
// "/a~b~0c".
std::string AddPath(std::string path, std::string_view key) {
    path += PointerSeparator;
    for (const char c : key) {
        if (c == EscapedPointerSeparator) {
            path += EscapedEscapedPointerSeparator;
        } else {
            path += c == PointerSeparator ? EscapedPointerSeparator : c;
        }
    }
    return path;
}

std::string AddPath(const std::string& path, int index) {
    return AddPath(path, std::to_string(index));
}

/// Digits with at most one sign, and white space around them.
bool IsWholeNumber(std::string_view text) {
    text = Strings::Trim(text);
    if (text.starts_with('+') || text.starts_with('-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A step that does not fit an int is told apart from one that is no number: "99999999999" raises
// OutOfRangeException, "abc" raises FormatException.
int ToIndex(const std::string& step) {
    if (const auto index = ScalarText::Read<int>(step)) {
        return *index;
    }
    if (IsWholeNumber(step)) {
        throw OutOfRangeException("The list index '" + step + "' is too large.");
    }
    throw FormatException("The step '" + step + "' is not a list index.");
}

// A null parent or a leaf has no children, so the step is not even parsed and Invalid() comes
// back. Under a list the step has to be an index; under a dictionary it is used as the key
// unchanged.
Ref<Attr> GetChild(const Ref<Attr>& parent, const std::string& step) {
    if (!parent || parent->IsValue()) {
        return Attr::Invalid();
    }
    return parent->IsList() ? parent->AsList()->Get(ToIndex(step)) : parent->AsDic()->Get(step);
}

Ref<Attr> AttrPatcherGet(std::span<const std::string> steps, Ref<Attr> node) {
    for (const std::string& step : steps) {
        node = GetChild(node, step);
    }
    return node;
}

/// The place that a path names: a step under a parent node.
struct Target {
    // The last step is split off before the walk, so it need not exist yet, which is what an
    // addition requires. SplitPath returns at least one step, so back() is valid, and a path of
    // one step leaves `data` itself as the parent.
    Target(std::string_view path, const Ref<Attr>& data) {
        std::vector<std::string> steps = AttrPatcher::SplitPath(path);
        Step = std::move(steps.back());
        steps.pop_back();
        Parent = AttrPatcherGet(steps, data);
    }

    bool InContainer() const { return Parent && !Parent->IsValue(); }

    Ref<Attr> Parent;
    std::string Step;
};

bool Add(const Target& target, const Ref<Attr>& value) {
    if (!target.InContainer()) {
        return false;
    }
    if (target.Parent->IsDic()) {
        target.Parent->AsDic()->Set(target.Step, value);
    } else {
        // A refused insertion counts as done; the backend's patches rely on that.
        target.Parent->AsList()->Insert(ToIndex(target.Step), value);
    }
    return true;
}

// For a dictionary the result does not tell whether the key was there. In a list, an index without
// an element raises from RemoveAt.
bool Remove(const Target& target) {
    if (!target.InContainer()) {
        return false;
    }
    if (target.Parent->IsDic()) {
        target.Parent->AsDic()->Remove(target.Step);
    } else {
        target.Parent->AsList()->RemoveAt(ToIndex(target.Step));
    }
    return true;
}

// Lists need Set here, because Add would insert and shift the rest: replacing "/1" in [1,2,3] by 9
// must give [1,9,3], not [1,9,2,3]. For a dictionary, Add already goes through Set.
bool Replace(const Target& target, const Ref<Attr>& value) {
    if (target.InContainer() && target.Parent->IsList()) {
        target.Parent->AsList()->Set(ToIndex(target.Step), value);
        return true;
    }
    return Add(target, value);
}

// The node has to be fetched before Remove drops it from its parent. A destination index counts in
// the shortened list: moving "/0" to "/2" in [a,b,c] first leaves [b,c] and then gives [b,c,a].
bool Move(const Target& source, std::string_view path, const Ref<Attr>& data) {
    const Ref<Attr> node = GetChild(source.Parent, source.Step);
    if (!Remove(source)) {
        return false;
    }
    // The destination is located only now, since the removal may have shifted list elements on its way.
    if (Add(Target(path, data), node)) {
        return true;
    }
    // The destination had no container to take the node, so it goes back to the step it came from.
    Add(source, node);
    return false;
}

// Without Attr::Copy the same node would hang in two places of the tree, and an edit below one
// would show up in the other.
bool Copy(const Target& source, std::string_view path, const Ref<Attr>& data) {
    return source.InContainer() && Add(Target(path, data), Attr::Copy(GetChild(source.Parent, source.Step)));
}

bool Test(std::string_view path, const Ref<Attr>& value, const Ref<Attr>& data) {
    return Attr::AreEqual(AttrPatcherGet(AttrPatcher::SplitPath(path), data), value);
}

// An unknown operation name returns false, and so does a test that does not match; either one
// makes Patch stop there.
bool Apply(const Ref<AttrDic>& operation, const Ref<Attr>& data) {
    const std::string op = operation->GetValue(AttrPatcher::OpKey)->ToString();
    const std::string path = operation->GetValue(AttrPatcher::PathKey)->ToString();
    const std::string from = operation->GetValue(AttrPatcher::FromKey)->ToString();
    const Ref<Attr> value = operation->Get(AttrPatcher::ValueKey);
    if (op == AttrPatcher::AddKey) {
        return Add(Target(path, data), value);
    }
    if (op == AttrPatcher::RemoveKey) {
        return Remove(Target(path, data));
    }
    if (op == AttrPatcher::ReplaceKey) {
        return Replace(Target(path, data), value);
    }
    if (op == AttrPatcher::MoveKey) {
        return Move(Target(from, data), path, data);
    }
    if (op == AttrPatcher::CopyKey) {
        return Copy(Target(from, data), path, data);
    }
    return op == AttrPatcher::TestKey && Test(path, value, data);
}

// The value is cloned so that the patch shares no node with the tree it was computed from. A null
// value leaves the "value" member out, as removals do.
Ref<Attr> CreatePatchOperation(std::string_view op, const std::string& path, const Ref<Attr>& value = {}) {
    auto operation = AttrDic::Of({{AttrPatcher::OpKey, op}, {AttrPatcher::PathKey, path}});
    if (value) {
        operation->Set(AttrPatcher::ValueKey, value->Clone());
    }
    return operation;
}

// Elements are compared by position, with no search for shifted ones: [1,2] to [0,1,2] becomes
// replace "/0" by 0, replace "/1" by 1, add 2 at "/2".
void DiffLists(const Ref<AttrList>& origin, const Ref<AttrList>& to, const Ref<AttrList>& patch,
               const std::string& path) {
    const int shared = std::min(origin->Count(), to->Count());
    for (int index = 0; index < shared; ++index) {
        AttrPatcher::Diff(origin->Get(index), to->Get(index), patch, AddPath(path, index));
    }
    // Surplus elements are removed from the end, so that no removal shifts an index still to come.
    // From four elements to two, the patch removes "/3" and then "/2"; the other way round, "/3"
    // would no longer exist.
    for (int index = origin->Count() - 1; index >= shared; --index) {
        patch->Add(CreatePatchOperation(AttrPatcher::RemoveKey, AddPath(path, index)));
    }
    // Additions run upwards, so each index equals the list's length at the moment it is applied,
    // which Insert accepts as an append.
    for (int index = shared; index < to->Count(); ++index) {
        patch->Add(CreatePatchOperation(AttrPatcher::AddKey, AddPath(path, index), to->Get(index)));
    }
}

void DiffDics(const Ref<AttrDic>& origin, const Ref<AttrDic>& to, const Ref<AttrList>& patch, const std::string& path) {
    for (const auto& [key, node] : origin) {
        if (to->ContainsKey(key)) {
            AttrPatcher::Diff(node, to->Get(key), patch, AddPath(path, key));
        } else {
            patch->Add(CreatePatchOperation(AttrPatcher::RemoveKey, AddPath(path, key)));
        }
    }
    for (const auto& [key, node] : to) {
        if (!origin->ContainsKey(key)) {
            patch->Add(CreatePatchOperation(AttrPatcher::AddKey, AddPath(path, key), node));
        }
    }
}

} // namespace

bool AttrPatcher::Patch(const Ref<AttrList>& patch, const Ref<Attr>& data) {
    for (const Ref<Attr>& operation : patch) {
        if (!Apply(operation->AsDic(), data)) {
            return false;
        }
    }
    return true;
}

Ref<AttrList> AttrPatcher::Diff(const Ref<Attr>& origin, const Ref<Attr>& to) {
    auto patch = Make<AttrList>();
    Diff(origin, to, patch, "");
    return patch;
}

// Two lists or two dictionaries are compared member by member, which keeps the patch small. Any
// other pair that differs, such as a list against a leaf, is replaced as a whole.
void AttrPatcher::Diff(const Ref<Attr>& origin, const Ref<Attr>& to, const Ref<AttrList>& patch,
                       const std::string& path) {
    if (origin->IsList() && to->IsList()) {
        DiffLists(origin->AsList(), to->AsList(), patch, path);
    } else if (origin->IsDic() && to->IsDic()) {
        DiffDics(origin->AsDic(), to->AsDic(), patch, path);
    } else if (*origin != *to) {
        patch->Add(CreatePatchOperation(ReplaceKey, path, to));
    }
}

// One pass over the text decodes each escape where it stands, so no text of a key, however odd, is read as another.
std::vector<std::string> AttrPatcher::SplitPath(std::string_view path) {
    std::vector<std::string> steps(1);
    // Leading slashes are skipped. For a path that is empty or has only slashes the search returns
    // npos, the loop does not run, and one empty step remains. A later slash opens a new step, so
    // "/a/" gives "a" and an empty step.
    for (std::size_t at = path.find_first_not_of(PointerSeparator); at < path.size(); ++at) {
        if (path[at] == PointerSeparator) {
            steps.emplace_back();
        } else if (path.substr(at).starts_with(EscapedEscapedPointerSeparator)) {
            steps.back() += EscapedPointerSeparator;
            // Together with the loop's own increment this steps over both characters of the
            // escape.
            ++at;
        } else {
            steps.back() += path[at] == EscapedPointerSeparator ? PointerSeparator : path[at];
        }
    }
    return steps;
}

} // namespace Tessaro::Attributes

/*
 * Joins a category's parent path and its own name with a slash, and splits such a string back into
 * the two.
 */
#include "game/match3/kit/content/tree_folder.h"

#include "engine/core/reflection/type_builder.h"

namespace Ondrel::GameCore {

void TreeFolder::Describe(Velder::TypeBuilder<TreeFolder>& type) {
    type.Field("path", &TreeFolder::path);
    type.Field("name", &TreeFolder::name);
}

std::string TreeFolder::FullPath() const {
    return path.empty() ? name : path + "/" + name;
}

void TreeFolder::SetFullPath(const std::string& fullPath) {
    // The last slash decides: "a/b/c" becomes path "a/b" and name "c".
    const std::size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos) {
        path.clear();
        name = fullPath;
        return;
    }
    path = fullPath.substr(0, slash);
    name = fullPath.substr(slash + 1);
}

} // namespace Ondrel::GameCore

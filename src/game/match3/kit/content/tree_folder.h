#pragma once

#include "engine/core/reflection/type.h"

namespace Ondrel::GameCore {

/// A category under which a content editor files the registry's templates.
struct TreeFolder {
    static void Describe(Velder::TypeBuilder<TreeFolder>& type);

    std::string FullPath() const;
    void SetFullPath(const std::string& fullPath);

    std::string path;
    std::string name;
};

/// Marks a described field that names a template: an editor offers only those that carry `targetType`.
struct ContentSelector {
    const Velder::Type* targetType = nullptr;
};

} // namespace Ondrel::GameCore

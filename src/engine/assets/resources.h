#pragma once

#include "engine/core/asset.h"
#include "engine/core/delegate.h"
#include "engine/core/reflection/type.h"

/// Templates and other assets by path, without the file's ending. Each is loaded once and then shared.
///
/// A missing, absolute or ".." path gives none. So does a damaged file, after logging once what is wrong with it; that
/// answer stands for the rest of the run, and the file is not read again.
namespace Velder::Resources {

/// A template gives its top entity, or that entity's component when `type` asks for one.
Ref<Object> Load(const std::string& path, const Type& type);

template <class T>
Ref<T> Load(const std::string& path) {
    return Load(path, TypeOf<T>()).template As<T>();
}

/// The paths of the resource files in a folder and below it, sorted.
std::vector<std::string> List(const std::string& folder);

template <class T>
std::vector<Ref<T>> LoadAll(const std::string& folder) {
    std::vector<Ref<T>> found;
    for (const std::string& path : List(folder)) {
        if (Ref<T> resource = Load<T>(path)) {
            found.push_back(resource);
        }
    }
    return found;
}

/// Makes `path` give an object that was made at run time.
void Provide(const std::string& path, const Ref<Object>& object);

/// Lets go of the loaded assets that nothing but this cache holds any more, so that they are freed; a later load
/// reads them again. Templates stay, and so do the objects given to `Provide`.
void UnloadUnused();

/// Lets a module supply a type that is not written in YAML, such as sprites or sounds. The loader gives none for a
/// path that it does not have, and keeps its own cache. It may be added during static initialisation.
bool AddLoader(const Type& type, Delegate<Ref<Object>(const std::string& path)> loader);

/// What a reference in a template or an asset to a missing object of exactly this type becomes, so that a lost
/// picture shows plainly in place and the rest still loads whole. The reference is logged as an error all the same.
/// It may be added during static initialisation.
bool AddStandIn(const Type& type, Delegate<Ref<Object>()> standIn);

/// None for a type without a stand-in: a reference to a missing one makes its template fail.
Ref<Object> StandIn(const Type& type);

/// Builds a template or an asset from YAML that is not in a resource file. Throws `DataException`.
Ref<Object> Parse(const std::string& yaml, const std::string& name = "Inline");

} // namespace Velder::Resources

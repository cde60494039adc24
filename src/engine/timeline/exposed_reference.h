#pragma once

#include "engine/core/reflection/data_node.h"
#include "engine/timeline/playable_director.h"

namespace Velder {

/// A clip's reference to an object of whichever instance plays it; see `PlayableDirector::FindReference`.
template <class T>
struct ExposedReference {
    void ReadData(const DataNode& node, LoadContext&) { name = node.Text(); }

    /// Empty when the director knows no such object.
    Ref<T> Resolve(const PlayableDirector& director) const {
        return director.FindReference(name, TypeOf<T>()).template As<T>();
    }

    std::string name;
};

} // namespace Velder

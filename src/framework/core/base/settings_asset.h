#pragma once

#include "engine/assets/resources.h"

namespace Tessaro::Base {

/// An optional asset of which there is one, at the resource path that `T::FolderName` and `T::FileName` make up.
template <class T>
class SettingsAsset : public Velder::Asset {
public:
    /// Without such a resource this is an empty asset.
    static Velder::Ref<T> Instance() {
        static const Velder::Ref<T> instance = Load();
        return instance;
    }

private:
    static Velder::Ref<T> Load() {
        const Velder::Ref<T> loaded = Velder::Resources::Load<T>(std::string(T::FolderName) + T::FileName);
        return loaded ? loaded : Velder::Make<T>();
    }
};

} // namespace Tessaro::Base

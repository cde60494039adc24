#include "framework/data/storage/transition_attr_storage.h"

#include "engine/core/debug.h"
#include "framework/data/attributes/serialization_exception.h"

using namespace Velder;

namespace Tessaro::Attributes {

namespace {

/// The value has been read, so a failed copy need not fail the load.
void Mirror(IAttrStorage& target, const std::string& key, const Ref<Attr>& value) {
    try {
        target.Save(key, value);
    } catch (const std::exception& error) {
        Debug::LogWarning("Could not mirror the stored value '" + key + "': " + error.what());
    }
}

} // namespace

Ref<Attr> TransitionAttrStorage::Load(const std::string& key) {
    if (const Ref<Attr> value = LoadIfReadable(key); !Attr::IsNullOrEmpty(value)) {
        Mirror(*To, key, value);
        return value;
    }
    const Ref<Attr> value = To->Load(key);
    if (!Attr::IsNullOrEmpty(value)) {
        Mirror(*From, key, value);
    }
    return value;
}

void TransitionAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    const Ref<Attr> old = LoadIfReadable(key);
    From->Save(key, tree);
    try {
        To->Save(key, tree);
    } catch (const std::exception&) {
        Restore(key, old);
        throw;
    }
}

void TransitionAttrStorage::Remove(const std::string& key) {
    const Ref<Attr> old = LoadIfReadable(key);
    From->Remove(key);
    try {
        To->Remove(key);
    } catch (const std::exception&) {
        Restore(key, old);
        throw;
    }
}

bool TransitionAttrStorage::Has(const std::string& key) {
    return From->Has(key) || To->Has(key);
}

// A damaged value counts as missing, or it could neither be overwritten nor restored from the other storage.
Ref<Attr> TransitionAttrStorage::LoadIfReadable(const std::string& key) {
    try {
        return From->Load(key);
    } catch (const SerializationException&) {
        return nullptr;
    }
}

void TransitionAttrStorage::Restore(const std::string& key, const Ref<Attr>& old) {
    if (Attr::IsNullOrEmpty(old)) {
        From->Remove(key);
    } else {
        From->Save(key, old);
    }
}

} // namespace Tessaro::Attributes

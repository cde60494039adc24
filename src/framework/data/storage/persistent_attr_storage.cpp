/*
 * Hands attribute trees as text to a Java object, which does the storing. Save serializes before
 * the call and Load parses what comes back. The group prefix, the custom prefix and the key travel
 * as three separate arguments in that order, and are not joined on this side. Save and Remove turn
 * a false answer from Java into an IOException.
 */
#include "framework/data/storage/persistent_attr_storage.h"

#include "framework/collections/native/android_context.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "host/android/java_classes.h"

using namespace Velder;

namespace Tessaro::Attributes {

PersistentAttrStorage::PersistentAttrStorage(const std::string& deviceUid, std::string customPrefix)
    : PersistentAttrStorage(Make<JsonAttrParser>(), Make<JsonAttrSerializer>(), deviceUid, "",
                            std::move(customPrefix)) {}

// The current activity is read once, at construction, and given to the Java object together with
// the device uid.
PersistentAttrStorage::PersistentAttrStorage(Ref<IAttrParser> parser, Ref<IAttrSerializer> serializer,
                                             const std::string& deviceUid, std::string groupPrefix,
                                             std::string customPrefix)
    : _groupPrefix(std::move(groupPrefix)),
      _customPrefix(std::move(customPrefix)),
      _serializer(std::move(serializer)),
      _parser(std::move(parser)),
      _persistentAttrStorage(Host::JavaObject::New(Host::JavaClasses::PersistentAttrStorage,
                                                   Base::AndroidContext::CurrentActivity(), deviceUid)) {}

Ref<Attr> PersistentAttrStorage::Load(const std::string& key) {
    return _parser->ParseString(
        _persistentAttrStorage.Call<std::string>("getAttrForKey", _groupPrefix, _customPrefix, key, ""));
}

void PersistentAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    // The text is made before Java is called, so a tree that fails to serialize leaves the stored
    // value untouched.
    const std::string text = _serializer->SerializeString(tree);
    if (!_persistentAttrStorage.Call<bool>("setAttrForKey", _groupPrefix, _customPrefix, key, text)) {
        throw IOException("The key store could not save '" + key + "'.");
    }
}

void PersistentAttrStorage::Remove(const std::string& key) {
    if (!_persistentAttrStorage.Call<bool>("removeAttrForKey", _groupPrefix, _customPrefix, key)) {
        throw IOException("The key store could not remove '" + key + "'.");
    }
}

// Asks for presence alone and parses nothing, so true does not promise that Load can read the
// value.
bool PersistentAttrStorage::Has(const std::string& key) {
    return _persistentAttrStorage.Call<bool>("contains", _groupPrefix, _customPrefix, key);
}

void PersistentAttrStorage::Dispose() {
    // Assigning an empty object lets go of the Java one. The other methods call through this
    // member, so Dispose has to come last.
    _persistentAttrStorage = {};
}

} // namespace Tessaro::Attributes

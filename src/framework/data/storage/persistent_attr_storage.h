/*
 * Declares a storage that holds one Java object and addresses it with two prefixes fixed at
 * construction. The text format is JSON by default, or whatever the parser and serializer given by
 * the caller agree on.
 */
#pragma once

#include "engine/core/event.h"
#include "framework/core/disposable.h"
#include "framework/data/attributes/attr_parser.h"
#include "framework/data/storage/attr_storage.h"
#include "host/android/java_object.h"

namespace Tessaro::Attributes {

/// Keeps each tree as JSON in the operating system's key store. A write that the store refuses raises.
class PersistentAttrStorage final : public Velder::Object, public IAttrStorage, public IDisposable {
public:
    explicit PersistentAttrStorage(const std::string& deviceUid, std::string customPrefix = {});
    // Both must use the same text format, since Load parses what Save has serialized. The parser
    // comes first here, although the fields below are declared the other way round.
    PersistentAttrStorage(Velder::Ref<IAttrParser> parser, Velder::Ref<IAttrSerializer> serializer,
                          const std::string& deviceUid, std::string groupPrefix, std::string customPrefix);

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;
    void Dispose() override;

    void OnExceptionThrown(const std::exception& error) const { ExceptionThrown.Raise(error); }

    // The error is passed by reference, so a listener that needs it later has to copy what it
    // wants during the call.
    Velder::Event<const std::exception&> ExceptionThrown;

private:
    std::string _groupPrefix;
    std::string _customPrefix;
    Velder::Ref<IAttrSerializer> _serializer;
    Velder::Ref<IAttrParser> _parser;
    Host::JavaObject _persistentAttrStorage;
};

} // namespace Tessaro::Attributes

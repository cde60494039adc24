#pragma once

#include "framework/data/attributes/attr_parser.h"
#include "framework/data/storage/attr_storage.h"

#include <optional>

namespace Tessaro::Attributes {

/// Keeps each tree in a file named after its key. A key that is no plain file name raises an argument error.
class FileAttrStorage final : public Velder::Object, public IAttrStorage {
public:
    /// In the persistent data directory.
    FileAttrStorage();
    explicit FileAttrStorage(std::string root);
    FileAttrStorage(Velder::Ref<IAttrParser> parser, Velder::Ref<IAttrSerializer> serializer, std::string root);

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;

    /// The directory is listed again only after a change through a storage on the same root.
    std::vector<std::string> StoredKeys();
    std::string GetPath(const std::string& key) const;

private:
    bool IsSynced() const;
    void Sync();
    void Invalidate();

    Velder::Ref<IAttrSerializer> _serializer;
    Velder::Ref<IAttrParser> _parser;
    std::string _root;
    std::optional<std::vector<std::string>> _storedKeys;
    std::uint32_t _syncId = 0;
};

} // namespace Tessaro::Attributes

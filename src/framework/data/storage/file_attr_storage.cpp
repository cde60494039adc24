#include "framework/data/storage/file_attr_storage.h"

#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"

#include <map>

using namespace Velder;
using namespace Tessaro::IO;

namespace Tessaro::Attributes {

namespace {

/// How many changes all storages together have made below a root.
std::uint32_t& SyncStatus(const std::string& root) {
    static std::map<std::string, std::uint32_t> counts;
    return counts[root];
}

bool IsPlainFileName(const std::string& key) {
    return key != ".." && key.find_first_of("/\\") == std::string::npos && key.find('\0') == std::string::npos;
}

} // namespace

FileAttrStorage::FileAttrStorage() : FileAttrStorage(PathsManager::AppPersistentDataPath()) {}

FileAttrStorage::FileAttrStorage(std::string root)
    : FileAttrStorage(Make<JsonAttrParser>(), Make<JsonAttrSerializer>(), std::move(root)) {}

FileAttrStorage::FileAttrStorage(Ref<IAttrParser> parser, Ref<IAttrSerializer> serializer, std::string root)
    : _serializer(std::move(serializer)), _parser(std::move(parser)), _root(std::move(root)) {}

Ref<Attr> FileAttrStorage::Load(const std::string& key) {
    return Has(key) ? _parser->Parse(FileUtils::ReadAllBytes(GetPath(key))) : nullptr;
}

void FileAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    FileUtils::WriteAllBytes(GetPath(key), _serializer->Serialize(tree));
    Invalidate();
}

void FileAttrStorage::Remove(const std::string& key) {
    FileUtils::DeleteFile(GetPath(key));
    Invalidate();
}

bool FileAttrStorage::Has(const std::string& key) {
    return FileUtils::ExistsFile(GetPath(key));
}

std::vector<std::string> FileAttrStorage::StoredKeys() {
    if (!FileUtils::ExistsDirectory(_root)) {
        _storedKeys.emplace();
    } else if (!IsSynced()) {
        Sync();
    }
    return *_storedKeys;
}

std::string FileAttrStorage::GetPath(const std::string& key) const {
    if (!IsPlainFileName(key)) {
        throw ArgumentException("The storage key '" + key + "' is not a plain file name.");
    }
    return _root + "/" + key;
}

bool FileAttrStorage::IsSynced() const {
    return _storedKeys && _syncId == SyncStatus(_root);
}

void FileAttrStorage::Sync() {
    _syncId = SyncStatus(_root);
    _storedKeys = FileUtils::GetFilesInDirectory(_root).value_or(std::vector<std::string>());
    for (std::string& path : *_storedKeys) {
        path = FileUtils::GetFileName(path);
    }
}

void FileAttrStorage::Invalidate() {
    ++SyncStatus(_root);
}

} // namespace Tessaro::Attributes

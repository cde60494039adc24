#include "framework/data/files/file_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/text/format.h"
#include "framework/data/files/file_utils.h"
#include "framework/data/files/paths_manager.h"
#include "framework/data/streams/file_stream.h"
#include "framework/data/streams/memory_stream.h"

using namespace Velder;

namespace Tessaro::IO {

Ref<ReadHandler> VelderFileManager::Read(const std::string& asset) {
    const Ref<TextAsset> file = Resources::Load<TextAsset>(asset);
    if (!file) {
        throw IOException("file doesn't exist: " + asset);
    }
    return Make<ReadHandler>(Make<MemoryStream>(std::vector<std::uint8_t>(file->text.begin(), file->text.end())));
}

Ref<WriteHandler> VelderFileManager::Write(const std::string&) {
    throw NotSupportedException("You can't write on velder");
}

Ref<ReadHandler> StandaloneFileManager::Read(const std::string& asset) {
    return Make<ReadHandler>(Make<FileStream>(asset, FileStream::Mode::Read));
}

Ref<WriteHandler> StandaloneFileManager::Write(const std::string& asset) {
    FileUtils::CreateDirectory(FileUtils::GetDirectoryName(asset));
    return Make<WriteHandler>(Make<FileStream>(asset, FileStream::Mode::Create));
}

FileManagerWrapper::FileManagerWrapper(Ref<IFileManager> manager, std::string path, bool format)
    : _manager(std::move(manager)), _path(std::move(path)), _format(format) {}

std::string FileManagerWrapper::GetPath(const std::string& asset) const {
    return _format ? Format(_path, asset) : PathsManager::Combine(_path, asset);
}

Ref<ReadHandler> FileManagerWrapper::Read(const std::string& asset) {
    return _manager->Read(GetPath(asset));
}

Ref<WriteHandler> FileManagerWrapper::Write(const std::string& asset) {
    return _manager->Write(GetPath(asset));
}

Ref<ReadHandler> FileManagerObserver::Read(const std::string& asset) {
    ReadFiles.push_back(asset);
    return _manager->Read(asset);
}

Ref<WriteHandler> FileManagerObserver::Write(const std::string& asset) {
    WriteFiles.push_back(asset);
    return _manager->Write(asset);
}

void FileManagerObserver::Clear() {
    ReadFiles.clear();
    WriteFiles.clear();
}

} // namespace Tessaro::IO

#pragma once

#include "framework/data/files/file_handlers.h"

namespace Tessaro::IO {

/// Opens named assets for binary reading and writing.
class IFileManager {
public:
    virtual ~IFileManager() = default;

    virtual Velder::Ref<ReadHandler> Read(const std::string& asset) = 0;
    virtual Velder::Ref<WriteHandler> Write(const std::string& asset) = 0;
};

/// Reads the text assets packaged with the application; it cannot write.
class VelderFileManager final : public Velder::Object, public IFileManager {
public:
    Velder::Ref<ReadHandler> Read(const std::string& asset) override;
    Velder::Ref<WriteHandler> Write(const std::string& asset) override;
};

/// Takes asset names as file paths. Writing starts the file anew.
class StandaloneFileManager final : public Velder::Object, public IFileManager {
public:
    Velder::Ref<ReadHandler> Read(const std::string& asset) override;
    Velder::Ref<WriteHandler> Write(const std::string& asset) override;
};

/// Maps asset names to paths for another manager.
class FileManagerWrapper final : public Velder::Object, public IFileManager {
public:
    /// With `format` the name replaces "{0}" in the path; without, the path is a directory.
    FileManagerWrapper(Velder::Ref<IFileManager> manager, std::string path, bool format = false);

    std::string GetPath(const std::string& asset) const;
    Velder::Ref<ReadHandler> Read(const std::string& asset) override;
    Velder::Ref<WriteHandler> Write(const std::string& asset) override;

private:
    Velder::Ref<IFileManager> _manager;
    std::string _path;
    bool _format;
};

/// Notes which assets go through another manager.
class FileManagerObserver final : public Velder::Object, public IFileManager {
public:
    explicit FileManagerObserver(Velder::Ref<IFileManager> manager) : _manager(std::move(manager)) {}

    Velder::Ref<ReadHandler> Read(const std::string& asset) override;
    Velder::Ref<WriteHandler> Write(const std::string& asset) override;
    void Clear();

    std::vector<std::string> ReadFiles;
    std::vector<std::string> WriteFiles;

private:
    Velder::Ref<IFileManager> _manager;
};

} // namespace Tessaro::IO

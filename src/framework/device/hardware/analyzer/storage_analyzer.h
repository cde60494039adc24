#pragma once

#include "framework/core/disposable.h"
#include "framework/core/scheduling/updateable.h"
#include "framework/device/hardware/analyzer/i_storage_analyzer.h"

namespace Tessaro::Utils {
class IUpdateScheduler;
}

namespace Tessaro::Hardware {

class IStorageInfo;

/// Compares the free storage with the configured amount: on request, and at an interval once it is started.
class StorageAnalyzer final : public Velder::Object,
                              public IStorageAnalyzer,
                              public IDisposable,
                              public Utils::IUpdateable {
public:
    StorageAnalyzer(Velder::Ref<IStorageInfo> storageInfo, Velder::Weak<Utils::IUpdateScheduler> scheduler,
                    const StorageAnalyzerConfig& config);

    const StorageAnalyzerConfig& Config() const override { return _config; }
    void SetConfig(const StorageAnalyzerConfig& config) override;
    bool Running() const override { return _running; }
    void Start() override;
    void Stop() override;
    void AnalyzeNow() override;

    void Update() override;
    void Dispose() override;

private:
    void CheckFreeStorageSpace();
    void RaiseLowStorageWarning(std::uint64_t free, std::uint64_t required);

    Velder::Ref<IStorageInfo> _storageInfo;
    Velder::Weak<Utils::IUpdateScheduler> _scheduler;
    StorageAnalyzerConfig _config;
    bool _running = false;
};

} // namespace Tessaro::Hardware

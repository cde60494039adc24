#include "framework/device/hardware/analyzer/storage_analyzer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/scheduling/i_update_scheduler.h"
#include "framework/device/hardware/i_storage_info.h"

using namespace Velder;

namespace Tessaro::Hardware {

void StorageAnalyzerConfig::Describe(TypeBuilder<StorageAnalyzerConfig>& type) {
    type.Field("AnalysisInterval", &StorageAnalyzerConfig::AnalysisInterval);
    type.Field("FreeStorageWarning", &StorageAnalyzerConfig::FreeStorageWarning);
    type.Field("StopOnFirstWarning", &StorageAnalyzerConfig::StopOnFirstWarning);
}

StorageAnalyzer::StorageAnalyzer(Ref<IStorageInfo> storageInfo, Weak<Utils::IUpdateScheduler> scheduler,
                                 const StorageAnalyzerConfig& config)
    : _storageInfo(std::move(storageInfo)), _scheduler(std::move(scheduler)), _config(config) {}

void StorageAnalyzer::SetConfig(const StorageAnalyzerConfig& config) {
    _config = config;
    if (_running) {
        Start();
    }
}

void StorageAnalyzer::Start() {
    Stop();
    _scheduler->Add(this, _config.AnalysisInterval);
    _running = true;
}

void StorageAnalyzer::Stop() {
    if (_scheduler) {
        _scheduler->Remove(this);
    }
    _running = false;
}

void StorageAnalyzer::AnalyzeNow() {
    CheckFreeStorageSpace();
}

void StorageAnalyzer::CheckFreeStorageSpace() {
    const std::uint64_t free = _storageInfo->FreeStorage();
    const std::uint64_t required = _config.FreeStorageWarning.Bytes();
    if (free < required) {
        RaiseLowStorageWarning(free, required);
    }
}

void StorageAnalyzer::RaiseLowStorageWarning(std::uint64_t free, std::uint64_t required) {
    // Unheard, a warning does not stop the analysis.
    if (!LowStorage.HasListeners()) {
        return;
    }
    if (_config.StopOnFirstWarning) {
        Stop();
    }
    LowStorage.Raise(free, required);
}

void StorageAnalyzer::Update() {
    // The container schedules every updateable that it resolves, started or not.
    if (_running) {
        CheckFreeStorageSpace();
    }
}

void StorageAnalyzer::Dispose() {
    Stop();
    _storageInfo = nullptr;
    _scheduler = nullptr;
}

} // namespace Tessaro::Hardware

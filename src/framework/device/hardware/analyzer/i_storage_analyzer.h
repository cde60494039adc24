#pragma once

#include "engine/core/event.h"
#include "framework/device/hardware/analyzer/storage_amount.h"

namespace Tessaro::Hardware {

struct StorageAnalyzerConfig {
    static void Describe(Velder::TypeBuilder<StorageAnalyzerConfig>& type);

    /// Unscaled seconds between two checks.
    float AnalysisInterval = 0;
    /// The smallest free space that does not warn.
    StorageAmount FreeStorageWarning;
    bool StopOnFirstWarning = false;
};

/// Watches the free space of the data partition.
class IStorageAnalyzer {
public:
    virtual ~IStorageAnalyzer() = default;

    /// Raised with the free and the required bytes.
    Velder::Event<std::uint64_t, std::uint64_t> LowStorage;

    virtual const StorageAnalyzerConfig& Config() const = 0;
    /// A running analyzer restarts with the new interval.
    virtual void SetConfig(const StorageAnalyzerConfig& config) = 0;

    virtual bool Running() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void AnalyzeNow() = 0;
};

} // namespace Tessaro::Hardware

#pragma once

#include "framework/data/attributes/attr.h"

namespace Tessaro::PerformanceSettings {

/// One named set of rendering and timing settings from the backend. A missing key reads as zero.
class PerformanceSettingsData {
public:
    explicit PerformanceSettingsData(const Velder::Ref<Attributes::AttrDic>& settings)
        : _settings(Velder::Make<Attributes::AttrDic>(settings)) {}

    const Velder::Ref<Attributes::AttrDic>& Settings() const { return _settings; }

    bool HasFrameRate() const { return !Attributes::Attr::IsNullOrEmpty(_settings->Get("frame_rate")); }
    int FrameRate() const { return _settings->GetValue("frame_rate")->ToInt(); }
    float FixedTimestep() const { return _settings->GetValue("fixed_timestep")->ToFloat(); }
    std::string AssetQuality() const { return _settings->GetValue("asset_quality")->ToString(); }
    float ScreenRatio() const { return _settings->GetValue("screen_ratio")->ToFloat(); }
    float Culling() const { return _settings->GetValue("culling")->ToFloat(); }
    int MaxShaderLod() const { return _settings->GetValue("max_shader_lod")->ToInt(); }
    bool AntiAliasing() const { return _settings->GetValue("anti_aliasing")->ToBool(); }
    int AsyncUploadBufferSize() const { return _settings->GetValue("async_upload_buffer_size")->ToInt(); }
    int AsyncUploadTimeSlice() const { return _settings->GetValue("async_upload_time_slice")->ToInt(); }
    int BlendWeights() const { return _settings->GetValue("blend_weights")->ToInt(); }
    float LodBias() const { return _settings->GetValue("lod_bias")->ToFloat(); }
    int MasterTextureLimit() const { return _settings->GetValue("master_texture_limit")->ToInt(); }
    int MaxLodLevel() const { return _settings->GetValue("max_lod_level")->ToInt(); }
    int Vsync() const { return _settings->GetValue("vsync")->ToInt(); }

private:
    Velder::Ref<Attributes::AttrDic> _settings;
};

} // namespace Tessaro::PerformanceSettings

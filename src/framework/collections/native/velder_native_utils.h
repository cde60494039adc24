#pragma once

#include "framework/collections/native/native_utils.h"

namespace Tessaro::Hardware {
class IAppInfo;
}

namespace Tessaro::Utils {

/// What the engine can do without a platform's help. Opening applications, stores and reviews raises.
class VelderNativeUtils : public Velder::Object, public INativeUtils {
public:
    explicit VelderNativeUtils(Velder::Ref<Hardware::IAppInfo> appInfo) : _appInfo(std::move(appInfo)) {}

    bool IsInstalled(const std::string&) override { return false; }
    void OpenApp(const std::string& appId) override;
    void OpenStore(const std::string& appId) override;
    void OpenUpgrade() override;
    void OpenReview() override;
    bool SupportsReviewDialog() const override { return false; }
    void DisplayReviewDialog() override;
    bool UserAllowNotification() const override { return true; }
    const std::vector<ShortcutItem>& ShortcutItems() const override { return _shortcutItems; }
    void SetShortcutItems(std::vector<ShortcutItem> items) override { _shortcutItems = std::move(items); }

private:
    Velder::Ref<Hardware::IAppInfo> _appInfo;
    std::vector<ShortcutItem> _shortcutItems;
};

/// Reaches other applications through the package manager, and store pages through "market:" addresses.
class AndroidNativeUtils final : public VelderNativeUtils {
public:
    using VelderNativeUtils::VelderNativeUtils;

    /// Only an application that can be launched counts.
    bool IsInstalled(const std::string& appId) override;
    void OpenApp(const std::string& appId) override;
    void OpenStore(const std::string& appId) override;
    void OpenReview() override;
};

class IosNativeUtils final : public VelderNativeUtils {
public:
    using VelderNativeUtils::VelderNativeUtils;
};

} // namespace Tessaro::Utils

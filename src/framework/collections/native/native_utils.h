#pragma once

#include "engine/core/object.h"

#include <vector>

namespace Tessaro::Utils {

/// A quick action on the application's home-screen icon.
struct ShortcutItem {
    std::string Type;
    std::string Title;
    std::string Subtitle;
    std::string Icon;
};

/// Small services of the platform: other applications, store pages and home-screen shortcuts.
class INativeUtils {
public:
    virtual ~INativeUtils() = default;

    virtual bool IsInstalled(const std::string& appId) = 0;
    virtual void OpenApp(const std::string& appId) = 0;
    virtual void OpenStore(const std::string& appId) = 0;
    /// Opens this application's own store page.
    virtual void OpenUpgrade() = 0;
    virtual void OpenReview() = 0;
    virtual bool SupportsReviewDialog() const = 0;
    /// Only where `SupportsReviewDialog` holds.
    virtual void DisplayReviewDialog() = 0;
    virtual bool UserAllowNotification() const = 0;
    virtual const std::vector<ShortcutItem>& ShortcutItems() const = 0;
    virtual void SetShortcutItems(std::vector<ShortcutItem> items) = 0;
};

/// Stands in when the feature is switched off.
class EmptyNativeUtils final : public Velder::Object, public INativeUtils {
public:
    bool IsInstalled(const std::string&) override { return false; }
    void OpenApp(const std::string&) override {}
    void OpenStore(const std::string&) override {}
    void OpenUpgrade() override {}
    void OpenReview() override {}
    bool SupportsReviewDialog() const override { return false; }
    void DisplayReviewDialog() override {}
    bool UserAllowNotification() const override { return false; }
    const std::vector<ShortcutItem>& ShortcutItems() const override { return _shortcutItems; }
    void SetShortcutItems(std::vector<ShortcutItem> items) override { _shortcutItems = std::move(items); }

private:
    std::vector<ShortcutItem> _shortcutItems;
};

} // namespace Tessaro::Utils

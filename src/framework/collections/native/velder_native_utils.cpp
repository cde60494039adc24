#include "framework/collections/native/velder_native_utils.h"

#include "framework/collections/native/android_context.h"
#include "framework/data/query/percent_encoding.h"
#include "framework/device/hardware/i_app_info.h"
#include "host/desktop/url_opener.h"

using Host::JavaObject;
using Tessaro::Base::AndroidContext::CurrentActivity;
using Tessaro::Base::AndroidContext::PackageManager;

namespace Tessaro::Utils {

namespace {

[[noreturn]] void RaiseNotImplemented(const std::string& operation) {
    throw Velder::NotSupportedException(operation + " is not implemented on this platform.");
}

JavaObject LaunchIntentOf(const std::string& appId) {
    return PackageManager().Call<JavaObject>("getLaunchIntentForPackage", appId);
}

} // namespace

void VelderNativeUtils::OpenApp(const std::string&) {
    RaiseNotImplemented("OpenApp");
}

void VelderNativeUtils::OpenStore(const std::string&) {
    RaiseNotImplemented("OpenStore");
}

void VelderNativeUtils::OpenUpgrade() {
    OpenStore(_appInfo->Id());
}

void VelderNativeUtils::OpenReview() {
    RaiseNotImplemented("OpenReview");
}

void VelderNativeUtils::DisplayReviewDialog() {
    RaiseNotImplemented("DisplayReviewDialog");
}

bool AndroidNativeUtils::IsInstalled(const std::string& appId) {
    try {
        return static_cast<bool>(LaunchIntentOf(appId));
    } catch (const Host::JavaException&) {
        return false;
    }
}

void AndroidNativeUtils::OpenApp(const std::string& appId) {
    try {
        if (const JavaObject intent = LaunchIntentOf(appId)) {
            CurrentActivity().Call("startActivity", intent);
        }
    } catch (const Host::JavaException&) {
        // The application may have been removed a moment ago; the player simply stays in the game.
    }
}

void AndroidNativeUtils::OpenStore(const std::string& appId) {
    Host::OpenUrl("market://details?id=" + Attributes::PercentEncoding::Encode(appId, "-._~"));
}

void AndroidNativeUtils::OpenReview() {
    // Reviews are written on the store page.
    OpenUpgrade();
}

} // namespace Tessaro::Utils

#pragma once

#include "engine/core/event.h"
#include "framework/core/base/error.h"
#include "framework/core/disposable.h"

#include <optional>

namespace Tessaro::VideoAds {

enum class RequestVideoResult { Available, NotAvailable, Error };
enum class ShowVideoResult { Finished, Aborted, Error };

/// The error is none unless something failed.
using RequestVideoDelegate = Velder::Callback<const std::optional<Base::Error>&, RequestVideoResult>;
using ShowVideoDelegate = Velder::Callback<const std::optional<Base::Error>&, ShowVideoResult>;

/// Rewarded videos: ask for one, play it, and learn how it ended.
class IVideoAdsManager {
public:
    virtual ~IVideoAdsManager() = default;

    /// Whether a video is held, ready to play.
    virtual bool AdAvailable() const = 0;
    virtual void RequestAd(RequestVideoDelegate cbk) = 0;
    virtual void ShowAd(ShowVideoDelegate cbk) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;

    Velder::Event<> AdStartedEvent;
    Velder::Event<> AdFinishedEvent;
};

} // namespace Tessaro::VideoAds

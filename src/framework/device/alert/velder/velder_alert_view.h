#pragma once

#include "engine/core/event.h"
#include "framework/device/alert/base_alert_view.h"

namespace Velder {
class VelderEntity;
}

namespace Tessaro::Alert {

class BaseVelderAlertViewController;

/// An alert drawn with the game's own UI from an object template. It makes its object when first shown and keeps it.
class VelderAlertView : public BaseAlertView {
public:
    using EntityDelegate = Velder::Callback<const Velder::Ref<Velder::VelderEntity>&>;

    /// The resource that stands in for a missing template.
    static constexpr const char* DefaultPrefab = "AlertView";
    /// Set by whoever puts alerts on a screen stack; without them the controller shows and hides by itself.
    static inline EntityDelegate SetupDelegate;
    static inline EntityDelegate ShowDelegate;
    static inline EntityDelegate HideDelegate;

    /// Fails when neither the template nor the default resource is there.
    explicit VelderAlertView(Velder::Ref<Velder::VelderEntity> prefab = nullptr);

    /// On the same template, with nothing filled in.
    Velder::Ref<IAlertView> Clone() const override;
    std::string InputText() const override;
    void Show(ResultDelegate dlg) override;
    void Dispose() override;

private:
    void OnResult(int result);

    Velder::Ref<Velder::VelderEntity> _prefab;
    Velder::Ref<Velder::VelderEntity> _object;
    Velder::Ref<BaseVelderAlertViewController> _controller;
    /// The callbacks of the pending answer; each answer empties it before it runs.
    Velder::Event<int> _delegate;
    /// While an answer is pending the alert keeps itself alive.
    Velder::Ref<VelderAlertView> _shown;
};

} // namespace Tessaro::Alert

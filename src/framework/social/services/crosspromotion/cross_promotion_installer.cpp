/*
 * Hooks into the container so that a resolved CrossPromotionManager gets its tracking delegates
 * and application events. The manager itself knows nothing of the tracker; it calls two delegates
 * that forward to it.
 */
#include "framework/social/services/crosspromotion/cross_promotion_installer.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/backend/tracking/i_event_tracker.h"
#include "framework/device/appevents/i_app_events.h"
#include "framework/social/services/crosspromotion/cross_promotion_manager.h"

using namespace Velder;
using namespace Tessaro::Dependency;

namespace Tessaro::CrossPromotion {

void CrossPromotionInstaller::SettingsData::Describe(TypeBuilder<SettingsData>&) {}

void CrossPromotionInstaller::InstallBindings(IBindingContainer& container) {
    container.Listen<CrossPromotionManager>().Then(
        Callback<IResolutionContainer&, const Ref<CrossPromotionManager>&>::Unowned(
            [](IResolutionContainer& resolver, const Ref<CrossPromotionManager>& manager) {
                // The tracker is optional: if none is resolved, the manager's delegates are left
                // as they were.
                const Ref<ServerEvents::IEventTracker> tracker =
                    resolver.Resolve<ServerEvents::IEventTracker>({}, nullptr);
                if (tracker) {
                    // The delegates hold the tracker weakly, so a manager does not keep it alive.
                    // Once the tracker is gone, events are dropped and their callbacks do not run;
                    // an urgent banner click then goes on through the manager's time-out.
                    const Weak<ServerEvents::IEventTracker> weak = tracker;
                    manager->TrackSystemEvent = CrossPromotionManager::TrackEventDelegate::Unowned(
                        [weak](const std::string& name, const auto& data, auto callback) {
                            if (const Ref<ServerEvents::IEventTracker> events = weak) {
                                events->TrackSystemEvent(name, data, std::move(callback));
                            }
                        });
                    manager->TrackUrgentSystemEvent = CrossPromotionManager::TrackEventDelegate::Unowned(
                        [weak](const std::string& name, const auto& data, auto callback) {
                            if (const Ref<ServerEvents::IEventTracker> events = weak) {
                                events->TrackUrgentSystemEvent(name, data, std::move(callback));
                            }
                        });
                }
                // Done with or without a tracker. A null result is accepted by SetAppEvents and
                // means no subscription.
                manager->SetAppEvents(resolver.Resolve<AppEvents::IAppEvents>({}, nullptr));
            }));
}

} // namespace Tessaro::CrossPromotion

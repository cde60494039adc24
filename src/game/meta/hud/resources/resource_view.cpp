/*
 * Copies pool amounts into counters: at once when driven by the pool's keys, or with the counters'
 * own animation when driven by the views.
 */
#include "game/meta/hud/resources/resource_view.h"

#include "game/meta/economy/resources/resource_pool.h"

using namespace Velder;

namespace IResourceViewExtensions {

void InitPlayerResources(const Views& views, const ResourcePool& pool) {
    for (const auto& [key, amount] : pool) {
        if (const Ref<IResourceView> view = views.GetOr(key)) {
            view->SetAmountImmediate(amount);
        }
    }
}

void UpdatePlayerResources(const Views& views, const ResourcePool& pool) {
    for (const auto& [key, view] : views) {
        // A key may be mapped to an empty view.
        if (view) {
            view->SetAmount(pool.Get(key));
        }
    }
}

} // namespace IResourceViewExtensions

/*
 * Turns paid costs and granted rewards into particles on the screen. A factory tells through
 * SupportsModel whether it can show a model, hands out its prefab through GetDefaultPrefab, and
 * fills an instance in Setup. Both start from ScreenSpotOf, which projects the model's source
 * rectangle through the UI camera of its layer. The cost side then moves one label to that spot,
 * while the reward side starts a stream for each resource that has a receiver and an amount of at
 * least 1.
 */
#include "game/meta/economy/views/particles_view_factories.h"

#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "game/meta/economy/costs/resources_cost.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/rewards/resources_reward.h"
#include "game/meta/hud/particles/particle_stream_view.h"
#include "game/meta/hud/particles/resource_change_particle_view.h"
#include "game/meta/hud/resources/particles_receiver.h"

#include <algorithm>
#include <cmath>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UILayersController;

namespace {

/// The camera that draws the canvas of the rectangle; none when its layer has no UI camera.
Ref<Camera> UICameraOf(const UILayersController* layers, const Ref<RectTransform>& rect) {
    if (!layers || !rect) {
        return nullptr;
    }
    const Ref<Canvas> canvas = rect->Entity()->GetComponentInParent<Canvas>();
    if (!canvas) {
        return nullptr;
    }
    const Ref<UILayersController::UICameraData> data = layers->GetCameraDataByLayer(canvas->Entity()->Layer());
    if (!data || !data->Camera) {
        return nullptr;
    }
    return data->Camera->GetComponent<Camera>();
}

// Fills the caller's cache on the first successful load. A load that gives nothing leaves the
// cache empty, so the next call tries again.
Ref<VelderEntity> LoadOnce(Ref<VelderEntity>& cache, const char* path) {
    if (!cache) {
        cache = Resources::Load<VelderEntity>(path);
    }
    return cache;
}

// Gives null both for a missing reward and for one of another type, so callers need a single
// check.
const ResourcesReward* RewardOf(const UIRewardParticlesModel& model) {
    return dynamic_cast<const ResourcesReward*>(model.Reward.Get());
}

/// One stream of the resource's sprite, of at most `kMaxParticles` of them, that carries the whole amount.
void SetupParticlesStream(const Ref<VelderEntity>& target, const std::string& key, int amount, const UIScreenSpot& spot,
                          const Ref<IParticlesReceiver>& receiver) {
    if (const Ref<ParticleStreamView> stream = target ? target->GetComponent<ParticleStreamView>() : nullptr) {
        // The particle count is capped but the amount is not: 12 gives 12 particles, while 500
        // gives 30 that together carry 500.
        stream->ShowStream(Format("RES_{0}", key), std::min(UIRewardParticlesViewFactory::kMaxParticles, amount),
                           spot.position, receiver, static_cast<std::int64_t>(amount), spot.size);
    }
}

} // namespace

UIScreenSpot ScreenSpotOf(const UILayersController* layers, const Ref<RectTransform>& rect) {
    const Ref<Camera> camera = UICameraOf(layers, rect);
    if (!camera) {
        return {};
    }
    const Rect& local = rect->GetRect();
    const Vector2 centre = local.Center();
    const Vector3 point = camera->WorldToScreenPoint(rect->TransformPoint({centre.x, centre.y, 0}));
    const Vector3 edge = camera->WorldToScreenPoint(rect->TransformPoint({centre.x + local.XMax(), centre.y, 0}));
    const float dx = edge.x - point.x;
    const float dy = edge.y - point.y;
    // The length is measured after projection and over both axes, so a rotated rectangle keeps its
    // full length: points at (100, 200) and (130, 240) give 50.
    return {{point.x, point.y}, std::sqrt(dx * dx + dy * dy)};
}

// Cost

UICostParticlesViewFactory::UICostParticlesViewFactory()
    : _layersController(Services::Resolve<UILayersController>({}, nullptr)) {}

bool UICostParticlesViewFactory::SupportsModel(const UICostParticlesModel& model) const {
    return dynamic_cast<const ResourcesCost*>(model.Cost.Get()) != nullptr;
}

bool UICostParticlesViewFactory::SupportsVelderEntity(const Ref<VelderEntity>& go) const {
    return go && go->GetComponent<ResourceChangeParticleView>();
}

Ref<VelderEntity> UICostParticlesViewFactory::GetDefaultPrefab(const UICostParticlesModel& model) const {
    return SupportsModel(model) ? LoadOnce(_prefab, kPrefab) : nullptr;
}

// Needs a model and an entity that passed the two Supports checks: the view is taken as present,
// and the cast to a reference throws for another kind of cost.
void UICostParticlesViewFactory::Setup(const UICostParticlesModel& model, const Ref<VelderEntity>& go) {
    go->SetActive(true);
    const UIScreenSpot spot = ScreenSpotOf(_layersController.Get(), model.Source);
    const Ref<ResourceChangeParticleView> view = go->GetComponent<ResourceChangeParticleView>();
    const Ref<RectTransform> own = go->GetComponent<RectTransform>();
    const Vector2 size = own ? own->GetRect().Size() : Vector2{};
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Turns the screen position into an offset from the middle of the label's own rectangle. With
    // x at 750 on a screen 1000 wide and a rectangle 400 wide, (0.75 - 0.5) * 400 gives 100.
    view->ContainerBaseOffset = {(spot.position.x / width - 0.5f) * size.x, (spot.position.y / height - 0.5f) * size.y,
                                 0};
    view->ResourceTextFormat = "-{0}";
    view->ShowParticles(dynamic_cast<const ResourcesCost&>(*model.Cost).Resources);
}

// Reward

UIRewardParticlesViewFactory::UIRewardParticlesViewFactory()
    : _layersController(Services::Resolve<UILayersController>({}, nullptr)) {}

bool UIRewardParticlesViewFactory::SupportsModel(const UIRewardParticlesModel& model) const {
    const ResourcesReward* reward = RewardOf(model);
    if (!model.ParticlesReceiver || !reward) {
        return false;
    }
    const ResourcePool& pool = *reward->Resources;
    // One resource with a receiver is enough, and an empty pool gives false. Amounts are not
    // looked at here; Setup leaves out those below 1.
    return std::any_of(pool.begin(), pool.end(), [&](const auto& entry) {
        return static_cast<bool>(model.ParticlesReceiver->GetParticlesReceiverByResource(entry.first));
    });
}

bool UIRewardParticlesViewFactory::SupportsVelderEntity(const Ref<VelderEntity>& go) const {
    return go && go->GetComponent<ParticleStreamView>();
}

Ref<VelderEntity> UIRewardParticlesViewFactory::GetDefaultPrefab(const UIRewardParticlesModel& model) const {
    return SupportsModel(model) ? LoadOnce(_prefab, kPrefab) : nullptr;
}

void UIRewardParticlesViewFactory::Setup(const UIRewardParticlesModel& model, const Ref<VelderEntity>& go) {
    const ResourcesReward* reward = RewardOf(model);
    if (!reward || !model.ParticlesReceiver) {
        return;
    }
    const UIScreenSpot spot = ScreenSpotOf(_layersController.Get(), model.Source);
    bool first = true;
    for (const auto& [key, amount] : *reward->Resources) {
        if (amount < 1) {
            continue;
        }
        const Ref<IParticlesReceiver> receiver = model.ParticlesReceiver->GetParticlesReceiverByResource(key);
        if (!receiver) {
            continue;
        }
        // The first stream uses the given entity, and each later one a new instance of the default
        // prefab.
        Ref<VelderEntity> target = go;
        if (!first) {
            const Ref<VelderEntity> prefab = LoadOnce(_prefab, kPrefab);
            target = prefab ? Instantiate(prefab) : nullptr;
        }
        // Cleared only after the skips above, so the given entity goes to the first resource that
        // is really shown. With amounts 0, 5 and 40, all with receivers, the 5 takes it and the 40
        // gets an instance.
        first = false;
        SetupParticlesStream(target, key, amount, spot, receiver);
    }
}

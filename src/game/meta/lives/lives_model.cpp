/*
 * Keeps the time at which the next life is due, while the amount itself lives in the resource
 * pool. The clock starts when a life is spent from a full set, and RecoverLife moves it on as
 * lives come back.
 */
#include "game/meta/lives/lives_model.h"

#include "engine/core/maths/maths.h"
#include "framework/core/time/time_utils.h"
#include "game/meta/economy/resources/resource_pool.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Utils::TimeUtils::Timestamp;

int LivesModel::LivesAmount() const {
    return _pool->Get(ResourcePool::kLiveResource);
}

void LivesModel::ConsumeLive() {
    // Checked before the life is taken: below the maximum a countdown is already running, and
    // restarting it would lengthen the wait.
    if (LivesAmount() == LivesTypeModel->MaxLives) {
        TimeStampNextLive = Timestamp() + LivesTypeModel->LivesCooldown;
    }
    _pool->Substract(ResourcePool::kLiveResource, 1);
}

int LivesModel::RecoverLife() {
    const int missing = LivesTypeModel->MaxLives - LivesAmount();
    const auto cooldown = static_cast<float>(LivesTypeModel->LivesCooldown);
    // The timestamp is when the first life falls due, hence the + 1. With a cooldown of 1800 and
    // 2250 seconds overdue, due is 2.25: two lives are added, and the quarter already waited
    // leaves 1350 seconds to the next. A cooldown of 0 fills all that is missing.
    const float due = cooldown > 0 ? static_cast<float>(Timestamp() - TimeStampNextLive) / cooldown + 1 : missing;
    const int whole = Maths::ToInt(due);

    _pool->Add(ResourcePool::kLiveResource, std::min(whole, missing));
    if (whole < missing) {
        TimeStampNextLive = Timestamp() + LivesTypeModel->LivesCooldown - Maths::ToLong((due - whole) * cooldown);
    }
    return whole;
}

void LivesModel::RecoverAllLives() {
    _pool->Set(ResourcePool::kLiveResource, LivesTypeModel->MaxLives);
}

void LivesModel::ClearLives() {
    _pool->Set(ResourcePool::kLiveResource, 0);
    TimeStampNextLive = Timestamp() + LivesTypeModel->LivesCooldown;
}

void LivesModel::LimitWait() {
    TimeStampNextLive = std::min(TimeStampNextLive, Timestamp() + LivesTypeModel->LivesCooldown);
}

void LivesModel::FastFoward() {
    constexpr int SecondsToNextLife = 10;
    TimeStampNextLive = Timestamp() + SecondsToNextLife;
}

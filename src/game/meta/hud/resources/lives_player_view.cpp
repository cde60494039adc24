/*
 * Shows the player's lives with a line of text: the time to the next life, a text for full lives,
 * or the time left while lives are unlimited. OnStart subscribes to the lives manager and its
 * semidurables manager, then calls Refresh. Refresh and the event handlers set the flags and the
 * finish time, from which OnUpdate chooses each frame what to write. LateUpdate afterwards fades
 * the lines with the counter's position on the screen.
 */
#include "game/meta/hud/resources/lives_player_view.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/semidurables/semidurables_manager.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::Locale::Localization;

namespace {

constexpr const char* kLivesFull = "LID_LIVES_FULL";
constexpr const char* kNextLifeIn = "LID_NEXT_LIFE_IN_PARAM";

} // namespace

void LivesPlayerView::Describe(TypeBuilder<LivesPlayerView>& type) {
    type.Field("_cooldownLabel", &LivesPlayerView::_cooldownLabel);
    type.Field("_fullLabel", &LivesPlayerView::_fullLabel);
    type.Field("_infiniteImage", &LivesPlayerView::_infiniteImage);
}
VELDER_REGISTER(LivesPlayerView);

void LivesPlayerView::OnStart() {
    PlayerResourceView::OnStart();
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    _localization = Services::Resolve<Localization>({}, nullptr);
    if (!hub || !hub->LivesManager) {
        return;
    }
    // Has to be set before Refresh below, which reads the lives through it.
    _livesManager = hub->LivesManager;
    hub->LivesManager->OnUpdateLives.Add(this, &LivesPlayerView::OnUpdateLives);
    if (const Ref<SemidurablesManager> items = hub->LivesManager->SemidurablesManager) {
        items->OnSemidurableItemStarted.Add(this, &LivesPlayerView::OnSemidurableItemStarted);
        items->OnSemidurableItemFinished.Add(this, &LivesPlayerView::OnSemidurableItemFinished);
        items->OnSemidurableItemUpdated.Add(this, &LivesPlayerView::OnSemidurableItemUpdated);
    }
    Refresh(true);
}

// Mirrors OnStart. The events belong to the managers, so when the lives manager is already gone
// there is nothing to unsubscribe.
void LivesPlayerView::OnDestroy() {
    const Ref<LivesManager> lives = _livesManager;
    if (!lives) {
        return;
    }
    lives->OnUpdateLives.Remove(this, &LivesPlayerView::OnUpdateLives);
    if (const Ref<SemidurablesManager> items = lives->SemidurablesManager) {
        items->OnSemidurableItemStarted.Remove(this, &LivesPlayerView::OnSemidurableItemStarted);
        items->OnSemidurableItemFinished.Remove(this, &LivesPlayerView::OnSemidurableItemFinished);
        items->OnSemidurableItemUpdated.Remove(this, &LivesPlayerView::OnSemidurableItemUpdated);
    }
}

void LivesPlayerView::Refresh(bool instant) {
    const Ref<LivesManager> lives = _livesManager;
    // Without a manager the counter shows the maximum, but the text for full lives is not asked
    // for.
    const int amount = lives ? lives->LivesAmount() : LivesManager::kMaxLives;
    if (instant) {
        SetAmountImmediate(amount);
    } else {
        SetAmount(amount);
    }
    // A counter that is still counting up says "full" only once it shows the last life.
    _fullPending = lives && lives->HasMaxLives();
    // A counter on its way from 3 to 5 fails this test, so the flag stays set and OnUpdate tries
    // again each frame until 5 is shown.
    if (_fullPending && ShownAmount() == Amount()) {
        ShowFull();
    }
    const Ref<SemidurablesManager> items = lives ? lives->SemidurablesManager : nullptr;
    _isSemidurableEnabled = items && items->IsSemidurableItemActive(ResourcePool::kLiveResource);
    ShowInfiniteLives(_isSemidurableEnabled);
    if (_isSemidurableEnabled) {
        // The flag can only be true when items exists, so it needs no check of its own here.
        _timestampFinish = items->GetTimestampSemidurableByResource(ResourcePool::kLiveResource);
    }
}

// The infinity picture and the number replace each other; exactly one of the two is active when
// both are set.
void LivesPlayerView::ShowInfiniteLives(bool infinite) {
    if (_infiniteImage) {
        _infiniteImage->Entity()->SetActive(infinite);
    }
    if (_amountLabel) {
        _amountLabel->Entity()->SetActive(!infinite);
    }
}

void LivesPlayerView::ShowCountdown(std::int64_t seconds) {
    const Ref<Localization> texts = _localization;
    if (_cooldownLabel && texts) {
        _cooldownLabel->SetText(
            texts->GetWithParams(kNextLifeIn, Tessaro::Utils::TimeUtils::FormatTime(seconds, true)));
    }
}

void LivesPlayerView::ShowFull() {
    // Cleared even if the label or the texts are missing, so that OnUpdate does not try again
    // every frame.
    _fullPending = false;
    const Ref<Localization> texts = _localization;
    if (_fullLabel && texts) {
        _fullLabel->SetText(texts->Get(kLivesFull));
    }
}

void LivesPlayerView::OnUpdate() {
    PlayerResourceView::OnUpdate();
    const Ref<LivesManager> lives = _livesManager;
    // Unlimited lives come first: while they last, neither the amount nor the text for full lives
    // is touched. With a finish at 1000 and the clock at 940, the line counts down from 60.
    if (_isSemidurableEnabled) {
        ShowCountdown(_timestampFinish - Tessaro::Utils::TimeUtils::Timestamp());
    } else if (lives && !lives->HasMaxLives()) {
        // A life was spent before the counter had caught up, so the waiting text for full lives no
        // longer applies.
        _fullPending = false;
        ShowCountdown(lives->CooldownNextLife());
        // Read every frame, so the number follows the manager together with the countdown.
        SetAmount(lives->LivesAmount());
    } else if (_fullPending && ShownAmount() == Amount()) {
        ShowFull();
    }
}

void LivesPlayerView::LateUpdate() {
    const Ref<RectTransform> area = GetTransform().As<RectTransform>();
    if (!area) {
        return;
    }
    // The line hangs under the counter, so a bar that slides up out of the screen, or down into it, would show it
    // alone at the top edge: it fades with the part of the counter that has left the screen.
    const Rect box = RectTransformUtility::ScreenRect(*area);
    // On a screen 1000 high, a counter 100 high with its lower edge at 950 gives 50 / 100 = 0.5.
    // At 900 or lower it is 1, at 1000 or higher 0. A counter without height counts as fully
    // shown, which also avoids dividing by zero.
    const float shown =
        box.height > 0 ? std::clamp((static_cast<float>(Screen::Height()) - box.y) / box.height, 0.f, 1.f) : 1.f;
    for (const Ref<Label>& line : {_fullLabel, _cooldownLabel}) {
        if (!line) {
            continue;
        }
        Ref<CanvasGroup> fade = line->GetComponent<CanvasGroup>();
        // A group is added only once a line has to fade. From then on its alpha is set each frame,
        // which also brings it back to 1.
        if (!fade && shown < 1) {
            fade = line->Entity()->AddComponent<CanvasGroup>();
            fade->SetBlocksRaycasts(false);
        }
        if (fade) {
            fade->alpha = shown;
        }
    }
}

void LivesPlayerView::OnSemidurableItemStarted(const std::string& key) {
    if (key != ResourcePool::kLiveResource) {
        return;
    }
    _isSemidurableEnabled = true;
    ShowInfiniteLives(true);
    StartIconAnimation();
    if (const Ref<LivesManager> lives = _livesManager) {
        // Kept so that OnUpdate can work out the time left without asking the manager each frame.
        _timestampFinish = lives->SemidurablesManager->GetTimestampSemidurableByResource(key);
    }
}

// For a running item whose time has changed: only the finish time is read again, as the infinity
// picture is already up.
void LivesPlayerView::OnSemidurableItemUpdated(const std::string& key) {
    if (key != ResourcePool::kLiveResource) {
        return;
    }
    StartIconAnimation();
    if (const Ref<LivesManager> lives = _livesManager) {
        _timestampFinish = lives->SemidurablesManager->GetTimestampSemidurableByResource(key);
    }
}

void LivesPlayerView::OnSemidurableItemFinished(const std::string& key) {
    if (key != ResourcePool::kLiveResource) {
        return;
    }
    StartIconAnimation();
    _isSemidurableEnabled = false;
    ShowInfiniteLives(false);
    // Sets the number at once rather than counting up to it, as it was hidden until now. It also
    // reads the item's state again, so an item that the manager still reports as active turns the
    // unlimited display back on.
    Refresh(true);
}

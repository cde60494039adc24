#pragma once

#include "engine/core/object.h"
#include "engine/core/reflection/type.h"
#include "game/meta/hud/resources/player_resource_view.h"

#include <cstdint>
#include <string>

class LivesManager;

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class Graphic;
class Label;
}

/// The counter of lives, with the time until the next one, or until infinite lives end.
class LivesPlayerView final : public PlayerResourceView {
public:
    static void Describe(Velder::TypeBuilder<LivesPlayerView>& type);

private:
    void OnStart() override;
    void OnUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Refresh(bool instant);
    void ShowInfiniteLives(bool infinite);
    void ShowCountdown(std::int64_t seconds);
    void ShowFull();
    void OnUpdateLives() { Refresh(false); }
    void OnSemidurableItemStarted(const std::string& key);
    void OnSemidurableItemUpdated(const std::string& key);
    void OnSemidurableItemFinished(const std::string& key);

    Velder::Ref<Velder::Label> _cooldownLabel;
    Velder::Ref<Velder::Label> _fullLabel;
    Velder::Ref<Velder::Graphic> _infiniteImage;
    Velder::Weak<LivesManager> _livesManager;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    bool _isSemidurableEnabled = false;
    /// Full lives that the counter has still to count up to before it says so.
    bool _fullPending = false;
    std::int64_t _timestampFinish = 0;
};

#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "game/meta/hud/resources/resource_view.h"

#include <cstdint>

class ResourceType;

namespace Velder {
class Button;
class Image;
class Label;
class Sprite;
class Transform;
}

/// A counter that counts towards its amount, pulses its icon on a change and flashes its background on a drop.
class PlayerResourceView : public Velder::VelderBehaviour, public IResourceView, public IParticlesReceiver {
public:
    static void Describe(Velder::TypeBuilder<PlayerResourceView>& type);

    std::int64_t Amount() const override { return _amount; }
    /// The number on screen, which counts towards `Amount` and is held back while particles fly to the counter.
    std::int64_t ShownAmount() const { return _visualAmount; }
    void SetAmount(std::int64_t amount) override;
    Velder::Ref<ResourceType> Type() const override { return _type; }
    void SetType(Velder::Ref<ResourceType> type) override { _type = std::move(type); }
    void SetAmountImmediate(std::int64_t amount) override;

    void AddVisualDebt(std::int64_t debt) override;
    void SubstractVisualDebt(std::int64_t debt) override;
    Velder::Ref<Velder::Transform> ParticlesTarget() const override { return GetTransform(); }

    void StartIconAnimation() { _remainingIconAnimationTime = _startingIconAnimationTime; }
    void StartSpendAnimation() { _remainingSpendAnimationTime = _startingSpendAnimationTime; }
    void DisableButton();
    /// Keeps the icon it has for an empty sprite.
    void SetIcon(const Velder::Ref<Velder::Sprite>& sprite);

protected:
    virtual void OnStart();
    virtual void OnUpdate();

    Velder::Ref<Velder::Label> _amountLabel;

private:
    void Start() override { OnStart(); }
    void Update() override { OnUpdate(); }
    void UpdateCount();
    void UpdateIcon();
    void UpdateBackground();
    /// Says whether the timer was still running. It stands still while a reward is on its way, and does not run
    /// while something taken is still held.
    bool Advance(float& remainingTime) const;

    Velder::Ref<Velder::Image> _icon;
    Velder::Ref<Velder::Image> _background;
    Velder::Color _spendBackgroundColor = Velder::Color::Red;
    Velder::Ref<Velder::Button> _button;
    Velder::Ref<ResourceType> _type;
    std::int64_t _amount = 0;
    std::int64_t _visualAmount = 0;
    std::int64_t _startingVisualAmount = 0;
    /// A reward on its way, held back until its particles land or it lapses.
    std::int64_t _visualDebt = 0;
    /// What has been taken but still shows until what took it has landed; it never lapses.
    std::int64_t _heldDebt = 0;
    Velder::Color _startBackgroundColor;
    float _remainingIncrementAnimationTime = 0;
    float _startingIncrementAnimationTime = 0.1f;
    float _remainingVisualDebtTime = 0;
    float _remainingIconAnimationTime = 0;
    float _startingIconAnimationTime = 0.7f;
    float _remainingSpendAnimationTime = 0;
    float _startingSpendAnimationTime = 1.3f;
    Velder::Vector3 _iconFinalSize{1.5f, 1.5f, 1.5f};
};

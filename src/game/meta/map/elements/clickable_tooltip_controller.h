#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZarnButton;

namespace Velder {
class Image;
class Label;
class Sprite;
class TweenAnimation;
class VelderEntity;
}

/// The base of the bubbles over buildings: a picture, a text, and an effect for collecting.
class ClickableTooltipController : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ClickableTooltipController>& type);

    virtual void Init(const Velder::Ref<Velder::Sprite>& badgeImage, const std::string& badgeText,
                      Velder::Callback<> callback);
    /// Each hides its badge when given nothing.
    void UpdateImage(const Velder::Ref<Velder::Sprite>& sprite);
    void UpdateText(const std::string& text);
    void OnTooltipClicked() { _callback(); }
    void PlayCollectionEffect(const std::string& text);
    /// Hanging, the bubble's top stands at its place and it grows downwards from there, as the view makes it larger;
    /// otherwise its tip does and it grows upwards.
    void SetHanging(bool hanging);
    /// Where the view stands back, the bubble grows with the map's words only as far as it stands no taller on the
    /// screen than the upright line from `foot` to `top`, in the world; none keeps no bound.
    void KeepNoTallerThan(std::optional<std::pair<Velder::Vector3, Velder::Vector3>> topAndFoot);

protected:
    void Awake() override;

    Velder::Ref<Velder::Image> _backgroundImage;
    Velder::Ref<Velder::Image> _badgeImage;
    Velder::Ref<Velder::Label> _badgeText;
    Velder::Ref<ZarnButton> _button;

private:
    Velder::Vector3 _offset;
    Velder::Ref<Velder::VelderEntity> _particlesObj;
    std::vector<Velder::Ref<Velder::TweenAnimation>> _tweenAnimations;
    Velder::Ref<Velder::Label> _particlesText;
    Velder::Callback<> _callback;
    Velder::Vector3 _initialPosition;
};

#pragma once

#include "engine/scene/velder_behaviour.h"

#include <optional>

namespace Velder {
class Image;
class Label;
} // namespace Velder

namespace Tessaro::UIComponents {

/// A filled image with an optional message.
class BasicProgressBarController : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BasicProgressBarController>& type);

    /// A fraction from 0 to 1.
    float Percent() const;
    void SetPercent(float fraction);
    /// None while the label is missing or not in use.
    std::optional<std::string> Message() const;
    void SetMessage(std::string message);

    bool UseText = true;

private:
    Velder::Ref<Velder::Image> _foreGround;
    Velder::Ref<Velder::Label> _message;
};

} // namespace Tessaro::UIComponents

#pragma once

#include <string>
#include <vector>

#include "engine/core/maths/vector.h"
#include "engine/core/object.h"

namespace Tessaro::Attributes {
class Attr;
}

namespace Tessaro::ScriptEvents {
class IScriptCondition;
}

/// One configured step of a tutorial.
class TutorialStepTypeModel final : public Velder::Object {
public:
    /// The step's own id, which plays no part in the order.
    int TutorialId = 0;
    /// The tutorial's name.
    std::string TutorialType;
    std::string StepType;
    /// An entity's name, or a building's node.
    std::string ElementNameToPoint;
    /// A localization key.
    std::string TextMentor;
    std::string PoseMentor;
    Velder::Vector3 PositionOffsetArrow;
    /// A viewport position.
    Velder::Vector3 PositionOffetMentor;
    /// Of the arrow, in degrees.
    float Rotation = 0;
    Velder::Ref<Tessaro::Attributes::Attr> Parameters;
    /// The funnel step that is reported when the step finishes, and its funnel.
    std::string TrackId;
    std::string TrackType;
    bool ShowBackground = false;
    bool Enabled = false;
    std::vector<Velder::Ref<Tessaro::ScriptEvents::IScriptCondition>> Conditions;
};

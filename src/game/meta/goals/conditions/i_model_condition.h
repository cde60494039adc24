#pragma once

#include "framework/scriptevents/conditions/script_condition.h"

class PlayerModel;

/// A condition of a goal. Besides matching events it can look at the player's state.
class IModelCondition : public Tessaro::ScriptEvents::IScriptCondition {
public:
    /// How often it must validate.
    virtual int RequiredRepetitions() const = 0;
    virtual bool ValidateEvent(const Velder::Ref<PlayerModel>& playerModel,
                               const Velder::Ref<Tessaro::Attributes::Attr>& eventData) = 0;
    virtual bool ValidateModel(const Velder::Ref<PlayerModel>& playerModel) = 0;
};

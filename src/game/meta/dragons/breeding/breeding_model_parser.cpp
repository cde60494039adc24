/*
 * Translates the breeding slot between its saved attributes and the model given at construction.
 * Parse refills that model and then looks its dragon up in the configuration, which therefore has
 * to be loaded first. Serialize leaves out the start time and the flags.
 */
#include "game/meta/dragons/breeding/breeding_model_parser.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/model/config_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<BreedingModel> BreedingModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> slot = data->AsDic();
    _model->Init(slot->GetValue(AttrBreedingFinishTimestampKey)->ToLong(),
                 slot->GetValue(AttrDragonBreedingKey)->ToInt(),
                 slot->GetValue(AttrDragonBreedingParentLeftKey)->ToInt(),
                 slot->GetValue(AttrDragonBreedingParentRightKey)->ToInt());
    // An egg of a dragon that has left the configuration leaves the slot free; it is saved as it came until a new
    // breeding replaces it.
    const Ref<ConfigModel> config = _config;
    // A slot without a finish time holds no egg, so its dragon id is not looked up.
    if (_model->TimestampFinishBreeding != BreedingModel::kTimestampInvalid &&
        !(config->Dragons && config->Dragons->GetDragonTypeById(_model->BreedingDragonId))) {
        Debug::LogWarning(
            Format("The breeding's dragon {0} is not configured; the slot counts as empty", _model->BreedingDragonId));
        // Has to follow Init, which clears the flag.
        _model->HoldsUnknownDragon = true;
    }
    return _model;
}

// An unknown dragon's id and finish time are written unchanged, so a later load with that dragon
// configured again brings the breeding back.
Ref<Attr> BreedingModelParser::Serialize(const Ref<BreedingModel>& model) {
    auto slot = Make<AttrDic>();
    slot->SetValue(AttrDragonBreedingKey, model->BreedingDragonId);
    slot->SetValue(AttrBreedingFinishTimestampKey, model->TimestampFinishBreeding);
    slot->SetValue(AttrDragonBreedingParentLeftKey, model->BreedingLeftParentDragonId);
    slot->SetValue(AttrDragonBreedingParentRightKey, model->BreedingRightParentDragonId);
    return slot;
}

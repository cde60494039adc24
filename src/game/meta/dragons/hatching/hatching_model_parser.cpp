#include "game/meta/dragons/hatching/hatching_model_parser.h"

#include "engine/core/debug.h"
#include "engine/core/text/format.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/model/config_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<HatchingModel> HatchingModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> slot = data->AsDic();
    _model->Init(slot->GetValue(AttrHatchingFinishTimestampKey)->ToLong(),
                 slot->GetValue(AttrDragonHatchingKey)->ToInt());
    // An egg of a dragon that has left the configuration leaves the hatchery free; it is saved as it came until a
    // new egg replaces it.
    const Ref<ConfigModel> config = _config;
    if (_model->TimestampFinishHatching != HatchingModel::kTimestampInvalid &&
        !(config->Dragons && config->Dragons->GetDragonTypeById(_model->HatchingDragonId))) {
        Debug::LogWarning(Format("The hatchery's dragon {0} is not configured; the hatchery counts as empty",
                                 _model->HatchingDragonId));
        _model->HoldsUnknownDragon = true;
    }
    return _model;
}

Ref<Attr> HatchingModelParser::Serialize(const Ref<HatchingModel>& model) {
    auto slot = Make<AttrDic>();
    slot->SetValue(AttrDragonHatchingKey, model->HatchingDragonId);
    slot->SetValue(AttrHatchingFinishTimestampKey, model->TimestampFinishHatching);
    return slot;
}

#pragma once

#include "game/meta/model/type_table.h"
#include "game/meta/tutorials/model/tutorial_trigger_type_model.h"

/// The triggers by their tutorial's name. A look-up gives the first match, or an empty handle.
class TutorialsTriggerTypeModel final : public TypeTable<std::string, TutorialTriggerTypeModel> {
public:
    using TypeTable::TypeTable;

    Velder::Ref<TutorialTriggerTypeModel> GetTutorialByName(const std::string& name) const { return _rows.GetOr(name); }
    Velder::Ref<TutorialTriggerTypeModel> GetTutorialById(int persistId) const {
        return FindRow(_rows, [persistId](const TutorialTriggerTypeModel& row) { return row.PersistId == persistId; });
    }
};

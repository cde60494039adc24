#pragma once

#include "game/meta/model/type_table.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"

/// The steps of one tutorial, in order.
class TutorialTypeModel final : public Velder::Object {
public:
    void Add(Velder::Ref<TutorialStepTypeModel> step) { _steps.push_back(std::move(step)); }
    void Clear() { _steps.clear(); }

    int Count() const { return static_cast<int>(_steps.size()); }
    /// Empty past the end.
    Velder::Ref<TutorialStepTypeModel> GetTutorialStep(int index) const {
        return index >= 0 && index < Count() ? _steps[index] : nullptr;
    }

private:
    std::vector<Velder::Ref<TutorialStepTypeModel>> _steps;
};

/// The configured tutorials by name. A look-up that finds nothing gives an empty handle.
class TutorialsTypeModel final : public TypeTable<std::string, TutorialTypeModel> {
public:
    using TypeTable::TypeTable;

    Velder::Ref<TutorialTypeModel> GetTutorialSteps(const std::string& name) const { return _rows.GetOr(name); }
    /// By the step's position, not by its id.
    Velder::Ref<TutorialStepTypeModel> GetStepById(const std::string& name, int index) const {
        const Velder::Ref<TutorialTypeModel> tutorial = GetTutorialSteps(name);
        return tutorial ? tutorial->GetTutorialStep(index) : nullptr;
    }
};

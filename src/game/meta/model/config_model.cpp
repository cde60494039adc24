/*
 * Holds the parsed configuration tables and answers lookups in them. Init replaces the whole set,
 * the typed getters all go through GetGlobal and ValueOr, and Dispose empties the containers and
 * disposes the tables it lists.
 */
#include "game/meta/model/config_model.h"

#include "engine/core/text/format.h"
#include "game/meta/economy/store/store_model.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

// T is deduced from the fallback, so the fallback's type picks the conversion: an int reads
// through ToValue<int>. The IsValue check keeps AsValue away from lists and dictionaries.
template <class T>
T ValueOr(const Ref<Attr>& global, T fallback) {
    return global && global->IsValue() ? global->AsValue()->ToValue<T>() : fallback;
}

template <class... Tables>
void DisposeAll(const Tables&... tables) {
    // A handle that comes out of the cast empty is skipped.
    for (const Ref<Tessaro::IDisposable>& table : {tables.template As<Tessaro::IDisposable>()...}) {
        if (table) {
            table->Dispose();
        }
    }
}

} // namespace

void ConfigModel::Init(ConfigTables tables) {
    // The cast limits the assignment to the ConfigTables base, so the model object stays the same
    // while every table changes; one left unset in the argument ends up unset here.
    static_cast<ConfigTables&>(*this) = std::move(tables);
}

void ConfigModel::Dispose() {
    Globals.Clear();
    Scripts.clear();
    ResourceTypes.Clear();
    // The handles themselves stay set, so a disposed Store can still be reached until the next
    // Init.
    DisposeAll(Store, Dragons, HumanCharacters, Islands, TutorialConfig, TutorialSteps, StepFunctions, PuzzleLevels,
               UnlockFeaturesTypeModel, Elements, Attempts, SemidurableItemCollectionTypeModel);
}

Ref<Attr> ConfigModel::GetGlobal(const std::string& name) const {
    return Globals.GetOr(name);
}

int ConfigModel::GetIntGlobal(const std::string& name, int fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

std::int64_t ConfigModel::GetLongGlobal(const std::string& name, std::int64_t fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

bool ConfigModel::GetBoolGlobal(const std::string& name, bool fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

float ConfigModel::GetFloatGlobal(const std::string& name, float fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

double ConfigModel::GetDoubleGlobal(const std::string& name, double fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

std::string ConfigModel::GetStringGlobal(const std::string& name, const std::string& fallback) const {
    return ValueOr(GetGlobal(name), fallback);
}

Ref<ResourceType> ConfigModel::GetResourceType(const std::string& name) const {
    return ResourceTypes.GetOr(name);
}

std::string ConfigModel::ToString() const {
    return Format("[ConfigModel: Globals={0}, Scripts={1}, Resources={2}, Store={3}", Globals.size(), Scripts.size(),
                  ResourceTypes.size(), Store ? Store->ToString() : "");
}

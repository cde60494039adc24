/*
 * Works out which dragons two parents can have, draws one of them, and suggests parents for a
 * wanted dragon. GeneratePermutations combines the parents' elements, looks up a child for each
 * ordering and fills the two output lists; GetDragonBreed draws from the first list, so it has to
 * run afterwards. A counter on the player model makes sure that a new dragon comes after enough
 * attempts. The parent searches go the other way, from the wanted elements to pairs of types, and
 * use neither the lists nor the counter.
 */
#include "game/meta/dragons/breeding/breeding_calculator.h"

#include "engine/core/random.h"
#include "game/meta/dragons/config/attempts_type_model.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"

#include <algorithm>
#include <limits>

using namespace Velder;

namespace {

// Far above an ordinary level gap, so a pair with fewer unowned parents scores better. Two unowned
// parents make 20000.
constexpr int kNotOwnedScore = 10000;
constexpr int kNoLimit = std::numeric_limits<int>::max();

template <class List, class Item>
bool Holds(const List& list, const Item& item) {
    return std::ranges::find(list, item) != list.end();
}

template <class List, class Item>
void AddOnce(List& list, const Item& item) {
    if (!Holds(list, item)) {
        list.push_back(item);
    }
}

/// Whether `second` holds every element of `wanted` that `first` lacks.
bool Covers(const std::vector<Element>& wanted, const std::vector<Element>& first, const std::vector<Element>& second) {
    // Works on a copy from which each element of `first` strikes out one match. For wanted
    // elements 1 and 2 and a first parent with 1, only 2 is left for the second. If nothing is
    // left, any second parent passes.
    std::vector<Element> lacking = wanted;
    for (const Element element : first) {
        if (const auto found = std::ranges::find(lacking, element); found != lacking.end()) {
            lacking.erase(found);
        }
    }
    return std::ranges::all_of(lacking, [&](Element element) { return Holds(second, element); });
}

/// Whether as many of the dragon's elements are among `elements` as `elements` has.
bool HoldsElements(const DragonTypeModel& dragon, const std::vector<Element>& elements) {
    // For elements 1 and 2, a dragon with 1, 2 and 3 counts 2 and passes, while one with 1 and 3
    // counts 1 and fails. An empty list lets any dragon pass.
    const auto found =
        std::ranges::count_if(dragon.Elements, [&](Element element) { return Holds(elements, element); });
    return found >= static_cast<std::ptrdiff_t>(elements.size());
}

} // namespace

BreedingCalculator::BreedingCalculator(const Weak<PlayerManager>& playerManager)
    : BreedingCalculator(playerManager->ConfigModel, playerManager->PlayerModel, playerManager->ABResults) {}

BreedingCalculator::BreedingCalculator(Weak<ConfigModel> configModel, Weak<PlayerModel> playerModel,
                                       Ref<GameModel::ABResolutions> abResults)
    : _playerModel(std::move(playerModel)), _configModel(std::move(configModel)), _abResults(std::move(abResults)) {}

bool BreedingCalculator::IsOwned(const DragonType& dragonType) const {
    return static_cast<bool>(_playerModel->Dragons->GetDragonById(dragonType->Id));
}

// Adds the unbroken runs of `_pool` whose length lies in the given range. A pool of 1 and 2 with
// lengths 1 to 3 gives 1, then 2, then 1-2; length 3 doesn't fit and adds nothing. Results pile up
// in `_variations` over several calls.
void BreedingCalculator::CreateVariations(int minElements, int maxElements) {
    const int size = static_cast<int>(_pool.size());
    for (int length = minElements; length <= maxElements; ++length) {
        for (int start = 0; start < size && size >= length + start; ++start) {
            ElementListWrapper run;
            run.list.assign(_pool.begin() + start, _pool.begin() + start + length);
            AddOnce(_variations, run);
        }
    }
}

// Strikes repeated elements from each entry, then drops entries with fewer than two elements and
// entries that have become equal. So 1-1 vanishes and 1-2-1 turns into 1-2. Order counts in the
// comparison: 1-2 and 2-1 both stay.
void BreedingCalculator::Cleanup(std::vector<ElementListWrapper>& list) {
    std::vector<ElementListWrapper> cleaned;
    for (const ElementListWrapper& entry : list) {
        ElementListWrapper distinct;
        for (const Element element : entry.list) {
            AddOnce(distinct.list, element);
        }
        if (distinct.list.size() > 1) {
            AddOnce(cleaned, distinct);
        }
    }
    list = std::move(cleaned);
}

// Both ids must name types in the table, as their elements are read without a check. Parents with
// elements 1-2 and 3 give the pairs 1-3 and 2-3, then the triple 1-2-3, and after that the
// orderings of all three.
void BreedingCalculator::GeneratePermutations(int dragonId1, int dragonId2) {
    const Ref<DragonsTypeModel> table = _configModel->Dragons;
    const DragonType first = table->GetDragonTypeById(dragonId1);
    const DragonType second = table->GetDragonTypeById(dragonId2);
    // One more than the longer parent has: two parents with one element each give 2, which rules
    // out the triples below.
    _maxElements = static_cast<int>(std::max(first->Elements.size(), second->Elements.size())) + 1;

    for (const Element a : first->Elements) {
        for (const Element b : second->Elements) {
            _pool = {a, b};
            CreateVariations(_minElements, _maxElements);
        }
    }
    Cleanup(_variations);

    // Two neighbouring elements of one parent and one of the other.
    if (_maxElements > 2) {
        for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
            for (std::size_t i = 0; i + 1 < a->Elements.size(); ++i) {
                for (const Element element : b->Elements) {
                    // Only neighbours are paired, so a parent with 1-2-3 offers 1-2 and 2-3 but
                    // not 1-3. The pool holds three elements, so a higher maximum adds nothing
                    // longer.
                    _pool = {a->Elements[i], a->Elements[i + 1], element};
                    CreateVariations(3, _maxElements);
                }
            }
        }
    }

    for (const ElementListWrapper& variation : _variations) {
        for (const ListWrapper<Element>& ordering : _permutator.GetPer(variation.list)) {
            AddOnce(_permutations, ElementListWrapper{ordering});
        }
    }
    // The triples came after the first clean-up and may repeat an element, such as 1-2-1, so the
    // orderings need their own.
    Cleanup(_permutations);

    PossibleDragonOutputs.clear();
    PossibleDragonOutputsNoLevels.clear();
    const Ref<DragonsModel> owned = _playerModel->Dragons;
    const Ref<DragonModel> parent1 = owned->GetDragonById(dragonId1);
    const Ref<DragonModel> parent2 = owned->GetDragonById(dragonId2);
    for (const ElementListWrapper& permutation : _permutations) {
        const DragonType child = table->GetDragonTypeByElements(permutation.list);
        if (!child) {
            continue;
        }
        const int required = child->ParentRequirement;
        // Both parents must be owned and at the required level, unless the child is of an owned
        // parent's own type. With 10 required, levels 12 and 10 pass, while 12 and 8 allow just
        // the parents' own types.
        const bool breedable = (parent1 && ((parent2 && parent1->Level() >= required && parent2->Level() >= required) ||
                                            child->Id == parent1->Id())) ||
                               (parent2 && child->Id == parent2->Id());
        if (breedable) {
            // Not checked for duplicates: a child that several orderings lead to is listed several
            // times and is drawn more often.
            PossibleDragonOutputs.push_back(child);
        }
        PossibleDragonOutputsNoLevels.push_back(child);
    }

    // The working lists only grow during a run, so leftovers would mix these parents' elements
    // into the next pair's result.
    _pool.clear();
    _variations.clear();
    _permutations.clear();
}

// Returns null when there is no possible child. Otherwise the draw is random over the list, except
// when the attempts have reached the limit and an unowned child is possible; then it is limited to
// unowned ones.
BreedingCalculator::DragonType BreedingCalculator::GetDragonBreed() {
    const Ref<PlayerModel> player = _playerModel;
    int limit = kNoLimit;
    if (!_abResults->IsCoreDragons()) {
        const Ref<AttemptsTypeModel> attempts = _configModel->Attempts;
        const Ref<AttemptTypeModel> row =
            attempts ? attempts->GetAttempsByDragonAmount(player->Dragons->Count()) : nullptr;
        // Without a table or a matching row there is no limit, just as for core dragons.
        limit = row ? row->Attempts : kNoLimit;
    }

    std::vector<DragonType> unowned;
    for (const DragonType& child : PossibleDragonOutputs) {
        if (!IsOwned(child)) {
            unowned.push_back(child);
        }
    }
    if (!unowned.empty()) {
        // Counted before the comparison, so with a limit of 3 and a counter at 2 this very draw is
        // the guaranteed one. Draws that could not bring anything new don't count.
        ++player->BreedingAttempts;
    }
    if (player->BreedingAttempts >= limit) {
        player->BreedingAttempts = 0;
        if (!unowned.empty()) {
            return unowned[Random::Range(0, static_cast<int>(unowned.size()))];
        }
    }
    if (PossibleDragonOutputs.empty()) {
        return nullptr;
    }
    const DragonType child = PossibleDragonOutputs[Random::Range(0, static_cast<int>(PossibleDragonOutputs.size()))];
    // A new dragon won by plain luck also starts the count over.
    if (!IsOwned(child)) {
        player->BreedingAttempts = 0;
    }
    return child;
}

int BreedingCalculator::ParentScore(const DragonType& parent, int levelRequired) const {
    const Ref<DragonModel> owned = _playerModel->Dragons->GetDragonById(parent->Id);
    if (!owned) {
        return kNotOwnedScore;
    }
    // Counts the missing levels: with 10 required, level 7 scores 3 and level 12 scores 0, so
    // surplus levels don't make up for the other parent's gap.
    return std::max(0, levelRequired - owned->Level());
}

// Picks the pair with the fewest elements in total and, among those, the lowest score. If no pair
// covers the wanted elements, both output parameters keep what the caller put in them.
void BreedingCalculator::GetParentsFromDragon(const DragonType& dragonRequired, DragonType& dragonParentLeft,
                                              DragonType& dragonParentRight) const {
    Candidates candidates;
    GetDesiredCandidates(candidates, dragonRequired);
    const auto total = [](const std::pair<DragonType, DragonType>& pair) {
        return pair.first->Elements.size() + pair.second->Elements.size();
    };
    // The loop below relies on this order to stop early. Being stable, the sort keeps the table's
    // order among equal totals, and the first of equally good pairs wins.
    std::ranges::stable_sort(candidates, {}, total);

    int bestScore = std::numeric_limits<int>::max();
    std::size_t bestTotal = std::numeric_limits<std::size_t>::max();
    for (const auto& pair : candidates) {
        // The first pair is always scored, since `bestTotal` starts at the maximum. With totals 2,
        // 2 and 3 and scores 20000, 10004 and 0, the second pair wins and the third is not scored,
        // however good it is.
        if (total(pair) > bestTotal) {
            break;
        }
        const int score = ParentScore(pair.first, dragonRequired->ParentRequirement) +
                          ParentScore(pair.second, dragonRequired->ParentRequirement);
        if (score < bestScore) {
            bestScore = score;
            bestTotal = total(pair);
            dragonParentLeft = pair.first;
            dragonParentRight = pair.second;
        }
    }
}

// Tries the whole table against itself, so 100 types mean 10000 checks. A type may be paired with
// itself, and the wanted dragon can be among the parents. Matches are appended to what the list
// already holds.
void BreedingCalculator::GetDesiredCandidates(Candidates& candidates, const DragonType& dragonRequired) const {
    const Ref<DragonsTypeModel> table = _configModel->Dragons;
    for (const auto& [firstId, first] : *table) {
        for (const auto& [secondId, second] : *table) {
            if (Covers(dragonRequired->Elements, first->Elements, second->Elements)) {
                candidates.emplace_back(first, second);
            }
        }
    }
}

// Like GetDesiredCandidates, but both parents come from the player's own dragons and, if asked
// for, both must have the required level.
void BreedingCalculator::GetCandidates(Candidates& candidates, const DragonType& dragonRequired,
                                       bool checkRequirements) const {
    const Ref<DragonsModel> owned = _playerModel->Dragons;
    const auto passes = [&](const DragonModel& dragon) {
        return !checkRequirements || dragon.Level() >= dragonRequired->ParentRequirement;
    };
    for (const auto& [firstId, first] : owned->Dragons) {
        for (const auto& [secondId, second] : owned->Dragons) {
            if (passes(*first) && passes(*second) &&
                Covers(dragonRequired->Elements, first->TypeModel->Elements, second->TypeModel->Elements)) {
                candidates.emplace_back(first->TypeModel, second->TypeModel);
            }
        }
    }
}

void BreedingCalculator::GetPotentialCandidates(Candidates& candidates, const DragonType& dragonRequired,
                                                bool checkRequirements) const {
    const Ref<DragonsModel> owned = _playerModel->Dragons;
    for (const auto& [firstId, first] : owned->Dragons) {
        // The level is checked for the owned parent alone; the second comes from the
        // configuration, which is searched whether or not the player has that dragon.
        if (checkRequirements && first->Level() < dragonRequired->ParentRequirement) {
            continue;
        }
        for (const auto& [secondId, second] : *_configModel->Dragons) {
            if (Covers(dragonRequired->Elements, first->TypeModel->Elements, second->Elements)) {
                candidates.emplace_back(first->TypeModel, second);
            }
        }
    }
}

// Prefers an owned dragon and turns to the configuration if there is none. A parent that the
// caller has already filled in is replaced by an owned match, but it prevents the search in the
// configuration.
void BreedingCalculator::GetCandidateParent(DragonType& dragonParent, const std::vector<Element>& elementsParent,
                                            const DragonType& dragonRequired, int elementsRequired,
                                            int parentRequirement) const {
    std::vector<Ref<DragonModel>> holders;
    for (const auto& [id, dragon] : _playerModel->Dragons->Dragons) {
        const DragonTypeModel& type = *dragon->TypeModel;
        if (HoldsElements(type, elementsParent) && !type.AssetName.empty() && type.Id != dragonRequired->Id) {
            holders.push_back(dragon);
        }
    }
    std::ranges::stable_sort(holders, {},
                             [](const Ref<DragonModel>& dragon) { return dragon->TypeModel->Elements.size(); });
    Ref<DragonModel> best;
    for (const Ref<DragonModel>& dragon : holders) {
        // The highest level wins, and through the sort above a tie goes to the dragon with more
        // elements: of level 5 with one element and level 7 with two and with three, the last is
        // taken.
        if (!best || dragon->Level() >= best->Level()) {
            best = dragon;
        }
    }
    if (best) {
        dragonParent = best->TypeModel;
    }
    if (!dragonParent) {
        GetCandidateParentFromTypeModel(dragonParent, elementsParent, dragonRequired, elementsRequired,
                                        parentRequirement);
    }
}

void BreedingCalculator::GetCandidateParentFromTypeModel(DragonType& dragonParent,
                                                         const std::vector<Element>& elementsParent,
                                                         const DragonType& dragonRequired, int elementsRequired,
                                                         int /*parentRequirement*/) const {
    for (const auto& [id, type] : *_configModel->Dragons) {
        // Takes the first match in the table's order. With three elements required, a type needs
        // at least two; if none fits, the parent stays as it was.
        if (HoldsElements(*type, elementsParent) && static_cast<int>(type->Elements.size()) >= elementsRequired - 1 &&
            !type->AssetName.empty() && type->Id != dragonRequired->Id) {
            dragonParent = type;
            return;
        }
    }
}

#pragma once

#include "game/meta/model/element.h"
#include "game/meta/model/game_model.h"

#include <utility>
#include <vector>

class ConfigModel;
class DragonTypeModel;
class PlayerManager;
class PlayerModel;

/// A holder of one list.
template <class T>
struct ListWrapper {
    std::vector<T> list;
};

/// Two are equal when they hold the same elements in the same order.
struct ElementListWrapper : ListWrapper<Element> {
    bool operator==(const ElementListWrapper& other) const { return list == other.list; }
};

/// Every ordering of a list, in the order of the recursive swaps.
template <class T>
class Permutator {
public:
    /// The same list for each call, refilled.
    const std::vector<ListWrapper<T>>& GetPer(std::vector<T> list) {
        _results.clear();
        if (!list.empty()) {
            GetPer(list, 0, static_cast<int>(list.size()) - 1);
        }
        return _results;
    }

    void GetPer(std::vector<T>& list, int k, int m) {
        if (k == m) {
            _results.push_back({list});
            return;
        }
        for (int i = k; i <= m; ++i) {
            Swap(list[k], list[i]);
            GetPer(list, k + 1, m);
            Swap(list[k], list[i]);
        }
    }

    static void Swap(T& a, T& b) { std::swap(a, b); }

private:
    std::vector<ListWrapper<T>> _results;
};

/// Says what two dragons can give and what they do give, with bad luck that cannot last, and proposes parents for a
/// wanted dragon. Its two result lists are refilled by each computation, so whoever keeps one sees the next.
class BreedingCalculator final : public Velder::Object {
public:
    using DragonType = Velder::Ref<DragonTypeModel>;
    using Candidates = std::vector<std::pair<DragonType, DragonType>>;

    explicit BreedingCalculator(const Velder::Weak<PlayerManager>& playerManager);
    BreedingCalculator(Velder::Weak<ConfigModel> configModel, Velder::Weak<PlayerModel> playerModel,
                       Velder::Ref<GameModel::ABResolutions> abResults);

    /// Both ids must be configured; the parents need not be owned.
    void GeneratePermutations(int dragonId1, int dragonId2);
    /// The child of the pair of the last `GeneratePermutations`; none when it can have none.
    DragonType GetDragonBreed();
    void GetParentsFromDragon(const DragonType& dragonRequired, DragonType& dragonParentLeft,
                              DragonType& dragonParentRight) const;

    // These append the pairs of which the second holds every element that the first lacks.
    void GetDesiredCandidates(Candidates& candidates, const DragonType& dragonRequired) const;
    void GetCandidates(Candidates& candidates, const DragonType& dragonRequired, bool checkRequirements) const;
    void GetPotentialCandidates(Candidates& candidates, const DragonType& dragonRequired, bool checkRequirements) const;

    /// The owned dragon of the highest level that holds the elements, or else the first configured one.
    void GetCandidateParent(DragonType& dragonParent, const std::vector<Element>& elementsParent,
                            const DragonType& dragonRequired, int elementsRequired, int parentRequirement) const;
    void GetCandidateParentFromTypeModel(DragonType& dragonParent, const std::vector<Element>& elementsParent,
                                         const DragonType& dragonRequired, int elementsRequired,
                                         int parentRequirement) const;

    void CreateVariations(int minElements, int maxElements);
    /// Keeps the first of each element in each list, and of equal lists the first; drops lists of one element.
    static void Cleanup(std::vector<ElementListWrapper>& list);

    std::vector<DragonType> PossibleDragonOutputs;
    std::vector<DragonType> PossibleDragonOutputsNoLevels;

private:
    bool IsOwned(const DragonType& dragonType) const;
    /// 0 when the player owns it at the level, the missing levels below it, 10000 when not owned.
    int ParentScore(const DragonType& parent, int levelRequired) const;

    std::vector<Element> _pool;
    std::vector<ElementListWrapper> _variations;
    std::vector<ElementListWrapper> _permutations;
    Velder::Weak<PlayerModel> _playerModel;
    Velder::Weak<ConfigModel> _configModel;
    Velder::Ref<GameModel::ABResolutions> _abResults;
    int _minElements = 2;
    int _maxElements = 0;
    Permutator<Element> _permutator;
};

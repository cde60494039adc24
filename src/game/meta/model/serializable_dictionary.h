#pragma once

#include "engine/core/reflection/type_builder.h"

#include <optional>

/// A map that data files give as two parallel lists, `_keys` and `_values`. A key without a value gets the default,
/// and one that repeats keeps its last value; data that lacks either list leaves the map as it was. A map that is
/// written as such needs only `Velder::OrderedMap`.
template <class TKey, class TValue>
class SerializableDictionaryBase : public Velder::OrderedMap<TKey, TValue> {
public:
    void ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
        std::optional<std::vector<TKey>> keys;
        std::optional<std::vector<TValue>> values;
        for (const Velder::DataNode& member : node.Members()) {
            if (member.key == "_keys") {
                Velder::ReadValue(keys.emplace(), member, context);
            } else if (member.key == "_values") {
                Velder::ReadValue(values.emplace(), member, context);
            } else {
                member.Fail("this dictionary has _keys and _values");
            }
        }
        if (!keys || !values) {
            return;
        }
        values->resize(keys->size());
        this->Clear();
        for (std::size_t i = 0; i < keys->size(); ++i) {
            this->Set((*keys)[i], (*values)[i]);
        }
    }
};

#pragma once

#include "engine/core/reflection/type_builder.h"

/// A map that data files give as two parallel lists, `_keys` and `_values`. A key without a value gets the default,
/// and one that repeats keeps its last value. A map that is written as such needs only `Velder::OrderedMap`.
template <class TKey, class TValue>
class SerializableDictionaryBase : public Velder::OrderedMap<TKey, TValue> {
public:
    void ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
        std::vector<TKey> keys;
        std::vector<TValue> values;
        for (const Velder::DataNode& member : node.Members()) {
            if (member.key == "_keys") {
                Velder::ReadValue(keys, member, context);
            } else if (member.key == "_values") {
                Velder::ReadValue(values, member, context);
            } else {
                member.Fail("this dictionary has _keys and _values");
            }
        }
        values.resize(keys.size());
        this->Clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            this->Set(keys[i], values[i]);
        }
    }
};

#pragma once

#include "engine/core/ordered_map.h"
#include "framework/data/attributes/attr_obj_parser.h"

/// The base of a parser whose models are held by handle.
template <class Model>
class ModelParser : public Velder::Object, public Tessaro::Attributes::IAttrObjParser<Velder::Ref<Model>> {
protected:
    using AttrRef = Velder::Ref<Tessaro::Attributes::Attr>;
};

/// One that also writes its model back.
template <class Model>
class TwoWayModelParser : public ModelParser<Model>,
                          public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<Model>> {};

/// Reads the rows of a tab, which is a list or a dictionary, and keys each by one of its fields. A key that repeats
/// throws `ArgumentException`.
template <class RowParser, class Row, class Key>
Velder::OrderedMap<Key, Velder::Ref<Row>> ParseRows(const Velder::Ref<Tessaro::Attributes::Attr>& tab, Key Row::* key) {
    Velder::OrderedMap<Key, Velder::Ref<Row>> rows;
    RowParser parser;
    for (const auto& node : tab->AsList()) {
        const Velder::Ref<Row> row = parser.Parse(node);
        rows.Add((*row).*key, row);
    }
    return rows;
}

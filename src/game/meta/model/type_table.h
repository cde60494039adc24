#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"

/// The first of a table's rows that passes the test; empty when none does.
template <class Key, class Row, class Test>
Velder::Ref<Row> FindRow(const Velder::OrderedMap<Key, Velder::Ref<Row>>& rows, Test test) {
    for (const auto& [key, row] : rows) {
        if (test(*row)) {
            return row;
        }
    }
    return nullptr;
}

/// A table of the configuration: its rows by key, in the order of its tab.
template <class Key, class Row>
class TypeTable : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<Key, Velder::Ref<Row>>;

    explicit TypeTable(Table rows = {}) : _rows(std::move(rows)) {}

    int Count() const { return static_cast<int>(_rows.size()); }
    auto begin() const { return _rows.begin(); }
    auto end() const { return _rows.end(); }
    void Dispose() override { _rows.Clear(); }

protected:
    Table _rows;
};

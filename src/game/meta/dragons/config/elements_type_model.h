#pragma once

#include "game/meta/model/element.h"
#include "game/meta/model/type_table.h"

#include <string>

class ElementTypeModel final : public Velder::Object {
public:
    ::Element Element = ::Element::Nature;
    std::string IconName;
};

/// How the elements are shown.
class ElementsTypeModel final : public TypeTable<Element, ElementTypeModel> {
public:
    using TypeTable::TypeTable;

    /// Empty for an element that has no row.
    Velder::Ref<ElementTypeModel> GetElementByType(Element element) const { return _rows.GetOr(element); }
};

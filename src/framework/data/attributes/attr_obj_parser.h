#pragma once

#include "framework/data/attributes/attr.h"

namespace Tessaro::Attributes {

/// Builds a model from an attribute tree. `T` is what `Parse` returns: a value, or a `Ref` to an object.
template <class T>
class IAttrObjParser {
public:
    virtual ~IAttrObjParser() = default;

    virtual T Parse(const Velder::Ref<Attr>& data) = 0;
};

/// Turns a model into an attribute tree.
template <class T>
class IAttrObjSerializer {
public:
    virtual ~IAttrObjSerializer() = default;

    virtual Velder::Ref<Attr> Serialize(const T& obj) = 0;
};

} // namespace Tessaro::Attributes

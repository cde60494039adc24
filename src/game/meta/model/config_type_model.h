#pragma once

#include "engine/core/object.h"
#include "framework/core/disposable.h"

#include <string>

/// A named row of the configuration, for kinds that want no table of their own.
class ConfigTypeModel : public Velder::Object, public Tessaro::IDisposable {
public:
    /// "THUMB_" and the kind's class name in lower case, less "typemodel": "THUMB_dragon" for a `DragonTypeModel`.
    std::string Thumb() const;
    std::string ToString() const;

    std::string Id;
    std::string Name;
};

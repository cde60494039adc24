#pragma once

#include "engine/core/object.h"

namespace Velder {

/// A named object that is shared rather than copied with the template that refers to it: a sprite, a material, a
/// clip, a table of settings. Other objects that a template defines in place are copied with each instance.
class Asset : public Object {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = static_cast<std::string&&>(name); }

    /// Called once the loader has set all the fields. It may throw to reject them.
    virtual void OnLoaded() {}

private:
    std::string _name;
};

/// The contents of a text, XML or JSON resource.
class TextAsset final : public Asset {
public:
    std::string text;
};

} // namespace Velder

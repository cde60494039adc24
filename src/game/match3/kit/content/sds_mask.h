#pragma once

#include "engine/scene/velder_behaviour.h"

namespace Ondrel::GameCore {

/// Describes one build symbol to an editor.
class IScriptingDefineSymbol {
public:
    virtual ~IScriptingDefineSymbol() = default;
    virtual std::string GetSybmol() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::string GetMirelleLink() const = 0;

    bool enable = false;
};

/// Removes its entity unless the content registry lists all the build symbols that it needs.
class SDSMask final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<SDSMask>& type);

    std::vector<std::string> requirements;

private:
    void Awake() override;
};

} // namespace Ondrel::GameCore

#pragma once

#include "engine/core/object.h"
#include "engine/core/text/format.h"

namespace Tessaro::Login {

/// Where a prototype finds its configuration.
class ConfigLoginEnvironment final : public Velder::Object {
public:
    std::string Endpoint() const { return Velder::Format(DefaultConfigEndpoint, GameId, Environment); }

    /// `zarn-server --port 8080` answers here.
    std::string DefaultConfigEndpoint = "http://127.0.0.1:8080/products/{0}/envs/{1}/download";
    std::string Environment;
    std::string GameId;
    std::string EntryScene;
};

} // namespace Tessaro::Login

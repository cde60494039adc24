#pragma once

#include "engine/core/object.h"

namespace Tessaro::AppEvents {
class IAppEvents;
}

namespace Tessaro::Restart {

class IRestarter {
public:
    virtual ~IRestarter() = default;
    virtual void RestartGame() = 0;
};

/// Announces the restart to the services and goes back to the first scene.
class DefaultRestarter final : public Velder::Object, public IRestarter {
public:
    explicit DefaultRestarter(Velder::Weak<AppEvents::IAppEvents> appEvents) : _appEvents(std::move(appEvents)) {}

    void RestartGame() override;

private:
    Velder::Weak<AppEvents::IAppEvents> _appEvents;
};

} // namespace Tessaro::Restart

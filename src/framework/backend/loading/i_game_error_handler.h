#pragma once

#include "engine/core/delegate.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/backend/login/links/i_link.h"
#include "framework/core/base/error.h"

namespace Tessaro::ServerEvents {
class IEventTracker;
}
namespace Tessaro::ServerSync {
class ICommandQueue;
}

namespace Tessaro::GameLoading {

/// Shows the popups for failures of the backend, and tells the caller what the player answered.
class IGameErrorHandler {
public:
    virtual ~IGameErrorHandler() = default;

    /// A short reference for support, shown by the next popups.
    virtual void SetSignature(std::string signature) = 0;
    /// Debug mode shows the errors' technical texts.
    virtual bool Debug() const = 0;
    virtual void SetDebug(bool debug) = 0;

    /// `finished` gets true when the player wants the upgrade.
    virtual void ShowUpgrade(const Login::UpgradeData& data, Velder::Callback<bool> finished) = 0;
    /// Its only button restarts the game.
    virtual void ShowSync(const Base::Error& err) = 0;
    virtual void ShowMaintenance(const std::optional<Login::MaintenanceData>& data, Velder::Callback<> finished) = 0;
    virtual void ShowConnection(const Base::Error& err, Velder::Callback<> finished) = 0;
    virtual void ShowInvalidSecurityToken(Velder::Callback<> restart) = 0;
    virtual void ShowLogin(const Base::Error& err, Velder::Callback<> finished, bool showSupportButton) = 0;
    virtual void ShowLink(const Velder::Ref<Login::ILink>& link, Login::LinkConfirmType type,
                          const Velder::Ref<Attributes::Attr>& data,
                          Velder::Callback<Login::LinkConfirmDecision> cbk) = 0;
};

namespace GameErrorHandlerExtensions {

std::string GetSignature(const std::string& prefix, const std::string& value);

/// Every error of the queue stops it and, if there is a handler, shows the sync popup.
void Setup(const Velder::Weak<IGameErrorHandler>& handler, const Velder::Ref<ServerSync::ICommandQueue>& queue);
/// The same for the tracker, but only when it has lost the session.
void Setup(const Velder::Weak<IGameErrorHandler>& handler, const Velder::Ref<ServerEvents::IEventTracker>& tracker);

} // namespace GameErrorHandlerExtensions
} // namespace Tessaro::GameLoading

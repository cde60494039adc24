#pragma once

namespace LocalServer {

class Router;

/// Puts the social backend on the router: player rankings, chat reports and the alliance chat's topic rule,
/// alliances and their members, the message inbox, item donations, and their entries in every WELCOME. Each
/// procedure acts for the session's own account and checks its membership and rank.
void InstallSocialProcedures(Router& router);

} // namespace LocalServer

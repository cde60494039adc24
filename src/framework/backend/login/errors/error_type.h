#pragma once

namespace Tessaro::Login {

/// The numbers travel in support signatures and analytics.
enum class ErrorType {
    LoginMaxRetries = 0,
    Upgrade = 1,
    Login = 2,
    UserParse = 3,
    LinkLogin = 4,
    Link = 5,
    LinkParse = 6,
    Friends = 7,
    InvalidSession = 8,
    InvalidLinkData = 9,
    InvalidPrivilegeToken = 10,
    AlreadyLinked = 11,
    LinkConfirm = 12,
    LinkConfirmParse = 13,
    Connection = 14,
    AppRequest = 15,
    ReceiveAppRequests = 16,
    UsersParse = 17,
    Users = 18,
    MaintenanceMode = 19,
    InvalidProviderToken = 20,
    InvalidSecurityToken = 21,
    GameDataParse = 22,
    Rooted = 23,
    DeviceNotSupported = 24,
};

namespace ErrorTypeExtensions {

/// Whether errors of the type go to `ILogin::LinkErrorEvent` and not to `ILogin::ErrorEvent`.
constexpr bool IsLinkError(ErrorType type) {
    return type == ErrorType::LinkLogin || type == ErrorType::Link || type == ErrorType::LinkParse ||
           type == ErrorType::LinkConfirm || type == ErrorType::LinkConfirmParse;
}

} // namespace ErrorTypeExtensions
} // namespace Tessaro::Login

#pragma once

#include "framework/backend/login/users/app_request.h"

#include <span>

/// The forms in which users and app requests travel to and from the backend.
namespace Tessaro::Login::UserForms {

/// These give none unless "user_id" is a number other than 0.
Velder::Ref<User> ReadUser(const Velder::Ref<Attributes::Attr>& data);
Velder::Ref<LocalUser> ReadLocalUser(const Velder::Ref<Attributes::Attr>& data);

/// The ids by provider. One without a provider is a backend id; a mapping without an id is left out.
Velder::Ref<Attributes::AttrDic> GroupIds(std::span<const UserMapping> mappings);

Velder::Ref<Attributes::AttrDic> WriteAppRequest(const AppRequest& request);
/// From a list of requests, or from a dictionary of them by id.
std::vector<Velder::Ref<AppRequest>> ReadAppRequests(const Velder::Ref<Attributes::Attr>& data);

} // namespace Tessaro::Login::UserForms

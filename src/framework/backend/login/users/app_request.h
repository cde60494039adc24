#pragma once

#include "framework/backend/login/users/user.h"
#include "framework/data/attributes/attr.h"

namespace Tessaro::Login {

/// A request from the player to other people, sent through the backend and the social services.
class AppRequest final : public Velder::Object {
public:
    explicit AppRequest(std::string type = {}, const Velder::Ref<Attributes::AttrDic>& data = nullptr)
        : Type(std::move(type)), Data(data ? data : Velder::Make<Attributes::AttrDic>()) {}

    void AddRecipient(Velder::Ref<User> user) { Recipients.push_back(std::move(user)); }

    std::string Type;
    Velder::Ref<Attributes::AttrDic> Data;
    UserList Recipients;
    /// What the social service shows.
    std::string Title;
    std::string Description;
};

} // namespace Tessaro::Login

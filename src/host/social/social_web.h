#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

/// The web side of the social networks' libraries: where their services answer, and requests to them that answer on
/// the main thread.
namespace Host::SocialWeb {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    /// Empty unless the request failed on its way or the service refused it.
    std::string Error;
    int Status = 0;
    std::string Body;
};

/// Scheme, host and port of the services; the local server's when the game runs with it.
void SetOrigin(std::string origin);
std::string Origin();

/// GET sends the fields in the query, any other method in a form body. The answer arrives as a native message.
void Send(const std::string& method, const std::string& path, const Fields& fields,
          std::function<void(const Answer&)> answered);

std::string Escape(const std::string& text);

} // namespace Host::SocialWeb

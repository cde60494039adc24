#pragma once

#include <string>

namespace Tessaro::Utils::EmailUtils {

/// Opens the player's mail program on a new message. `mailto` may list several addresses, with commas between them.
void SendEmail(const std::string& mailto, const std::string& subject, const std::string& body);
/// A space becomes "%20", never "+".
std::string EscapeUrl(const std::string& text);

} // namespace Tessaro::Utils::EmailUtils

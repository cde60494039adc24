#include "framework/collections/native/email_utils.h"

#include "framework/data/query/percent_encoding.h"
#include "host/desktop/url_opener.h"

namespace Tessaro::Utils::EmailUtils {

namespace PercentEncoding = Attributes::PercentEncoding;

void SendEmail(const std::string& mailto, const std::string& subject, const std::string& body) {
    Host::OpenUrl("mailto:" + PercentEncoding::Encode(mailto, "-._~@,") + "?subject=" + EscapeUrl(subject) +
                  "&body=" + EscapeUrl(body));
}

std::string EscapeUrl(const std::string& text) {
    return PercentEncoding::Encode(text, "-._~");
}

} // namespace Tessaro::Utils::EmailUtils

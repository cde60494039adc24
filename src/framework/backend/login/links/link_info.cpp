#include "framework/backend/login/links/link_info.h"

#include "framework/data/attributes/attr.h"

namespace Tessaro::Login {

LinkInfo::LinkInfo(const LinkInfo& other)
    : Object(),
      Link(other.Link),
      Token(other.Token),
      LinkData(other.LinkData ? Velder::Make<Attributes::AttrDic>(other.LinkData) : nullptr) {}

bool LinkInfo::MatchesFilter(Filter filter) const {
    return filter == Filter::All || (filter == Filter::Auto && Link->Mode() == LinkMode::Auto) ||
           (filter == Filter::Normal && Link->Mode() == LinkMode::Normal);
}

} // namespace Tessaro::Login

#pragma once

#include "engine/core/object.h"

#include <cstdint>
#include <string>

namespace Tessaro::Attributes {
class Attr;
}
namespace Tessaro::Base {
class Error;
}

namespace Tessaro::ServerSync {

/// One action that the client reports to the backend, which answers it by its random id.
class Command : public Velder::Object {
public:
    explicit Command(std::string name, Velder::Ref<Attributes::Attr> args = {}, bool unique = false,
                     bool atomic = false);
    /// Reads the stored form.
    explicit Command(const Velder::Ref<Attributes::Attr>& data);

    /// The stored form.
    Velder::Ref<Attributes::Attr> ToAttr() const;
    /// What a packet carries.
    Velder::Ref<Attributes::Attr> ToRequestAttr() const;
    std::string ToString() const;
    /// A plain command accepts every response.
    virtual Base::Error Validate(const Velder::Ref<Attributes::Attr>& response) const;

    std::string Id;
    std::string Name;
    /// Seconds since 1970 on the server-adjusted clock.
    std::int64_t Timestamp = 0;
    /// A newer command of the same name replaces the queued one.
    bool Unique = false;
    /// It may go out with the next timed send, without a flush.
    bool Atomic = false;
    Velder::Ref<Attributes::Attr> Arguments;
};

} // namespace Tessaro::ServerSync

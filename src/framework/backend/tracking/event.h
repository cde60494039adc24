#pragma once

#include "engine/core/object.h"
#include "framework/core/base/error.h"

#include <cstdint>
#include <string>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
} // namespace Tessaro::Attributes

namespace Tessaro::ServerEvents {

/// One analytics event that waits to be posted.
class Event final : public Velder::Object {
public:
    static constexpr int NoNum = -1;

    Event(std::string name, Velder::Ref<Attributes::AttrDic> data, int retries = -1,
          Base::ErrorDelegate responseDelegate = {});
    /// Reads the form of `ToAttr`.
    explicit Event(const Velder::Ref<Attributes::Attr>& data);

    /// "type", "ts", "data" and, once numbered, "num".
    Velder::Ref<Attributes::Attr> ToAttr() const;
    bool CanRetry() const { return Retries != 0; }

    std::string Name;
    std::int64_t Timestamp = 0;
    Velder::Ref<Attributes::AttrDic> Data;
    int Num = NoNum;
    /// -1 until delivered, 0 once, n more times.
    int Retries = -1;
    Base::ErrorDelegate ResponseDelegate;
};

} // namespace Tessaro::ServerEvents

#pragma once

#include "framework/data/attributes/attr.h"
#include "framework/data/binary/forwarding_writer.h"

namespace Tessaro::IO {

/// Captures a record as an attribute list, one leaf for each write.
class AttrWriter final : public ForwardingWriter<AttrWriter> {
public:
    explicit AttrWriter(Velder::Ref<Attributes::AttrList> list) : _attr(std::move(list)) {}

private:
    friend ForwardingWriter;

    template <class T>
    void Put(T value) {
        _attr->AddValue(value);
    }

    Velder::Ref<Attributes::AttrList> _attr;
};

} // namespace Tessaro::IO

#pragma once

#include "engine/core/reflection/type_builder.h"

namespace Velder {

/// A key of data files that sets other fields, and so holds nothing that a copy would need.
template <class T>
class ShorthandField final : public Field {
public:
    using Reader = void (T::*)(const DataNode&, LoadContext&);

    static void Describe(const char* name, Reader reader) {
        TypeOf<T>().Description().Add(new ShorthandField(reader), TypeOf<T>(), name, typeid(DataNode));
    }

    void Read(void* instance, const DataNode& node, LoadContext& context) const override {
        (static_cast<T*>(instance)->*_reader)(node, context);
    }
    void Copy(void*, const void*, CloneContext&) const override {}
    int NumberCount() const override { return 0; }
    Vector4 GetNumbers(const void*) const override { return {}; }
    void SetNumbers(void*, Vector4) const override {}

private:
    explicit ShorthandField(Reader reader) : _reader(reader) {}

    Reader _reader;
};

} // namespace Velder

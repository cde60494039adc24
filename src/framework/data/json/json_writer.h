/*
 * Declares a single-use writer: the static entry point makes an instance for one tree, and the
 * private methods append to that instance's text while they share its nesting depth and its choice
 * of layout.
 */
#pragma once

#include "framework/data/attributes/attr.h"

namespace Tessaro::Attributes {

/// Turns one tree into JSON text, compact or indented.
class JsonWriter {
public:
    static std::string Write(const Velder::Ref<Attr>& tree, bool indented);

private:
    explicit JsonWriter(bool indented) : _indented(indented) {}

    void WriteNode(const Velder::Ref<Attr>& node);
    void WriteObject(const Velder::Ref<AttrDic>& dic);
    void WriteArray(const Velder::Ref<AttrList>& list);
    void WriteLeaf(const AttrValue& leaf);
    void WriteDouble(double value);
    void WriteString(std::string_view text);
    void WriteCodeUnit(char16_t unit);
    void StartLine();

    std::string _text;
    bool _indented;
    std::size_t _depth = 0;
};

} // namespace Tessaro::Attributes

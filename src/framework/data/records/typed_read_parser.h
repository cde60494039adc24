#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/type_code_table.h"

namespace Tessaro::IO {

[[noreturn]] inline void RaiseNoValidParser() {
    throw Velder::InvalidOperationException("No valid parser found");
}

/// Reads records of several classes below `T`, choosing the parser by the code byte in front.
template <class T = Velder::Object>
class TypedReadParser : public TypeCodeTable<std::function<Velder::Ref<T>(IReader&)>>,
                        public IReadParser<Velder::Ref<T>> {
public:
    /// Without a parser, `K` is a shareable and reads itself.
    template <class K>
    void Register(std::uint8_t code,
                  Velder::Ref<IReadParser<Velder::Ref<K>>> parser = Velder::Make<NetworkShareableParser<K>>()) {
        this->template Enter<K>(code, [parser](IReader& reader) { return parser->Parse(reader).template As<T>(); });
    }

    /// For records whose code travels elsewhere. An unknown code reads nothing.
    bool TryParseRaw(std::uint8_t code, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parse = this->FindHandler(code);
        obj = parse != nullptr ? (*parse)(reader) : nullptr;
        return parse != nullptr;
    }

    Velder::Ref<T> ParseRaw(std::uint8_t code, IReader& reader) {
        Velder::Ref<T> obj;
        if (!TryParseRaw(code, reader, obj)) {
            RaiseNoValidParser();
        }
        return obj;
    }

    Velder::Ref<T> Parse(IReader& reader) override { return ParseRaw(reader.ReadByte(), reader); }
};

/// One class's parser, in both forms, seen through the base class `T`.
template <class T>
struct TypeDiffParser {
    std::function<Velder::Ref<T>(IReader&)> Full;
    std::function<Velder::Ref<T>(const Velder::Ref<T>& oldObj, IReader&)> Differential;
};

/// Reads full and differential records of several classes below `T`. It has no flags of its own: the code byte comes
/// first, then the flags of that class's parser.
template <class T = Velder::Object>
class TypedDiffReadParser : public TypeCodeTable<TypeDiffParser<T>>, public IDiffReadParser<Velder::Ref<T>> {
public:
    template <class K>
    void Register(std::uint8_t code, Velder::Ref<IDiffReadParser<Velder::Ref<K>>> parser) {
        const auto full = [parser](IReader& reader) { return parser->Parse(reader).template As<T>(); };
        const auto differential = [parser](const Velder::Ref<T>& oldObj, IReader& reader) {
            const Velder::Ref<K> previous = oldObj.template As<K>();
            if (!previous) {
                RaiseNoValidParser();
            }
            return DiffReadParserExtensions::Parse(*parser, previous, reader).template As<T>();
        };
        this->template Enter<K>(code, {full, differential});
    }

    const std::map<std::uint8_t, TypeDiffParser<T>>& Parsers() const { return this->Handlers(); }

    bool TryParse(std::uint8_t code, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parser = this->FindHandler(code);
        obj = parser != nullptr ? parser->Full(reader) : nullptr;
        return parser != nullptr;
    }

    bool TryParse(std::uint8_t code, const Velder::Ref<T>& oldObj, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parser = this->FindHandler(code);
        obj = parser != nullptr ? parser->Differential(oldObj, reader) : nullptr;
        return parser != nullptr;
    }

    Velder::Ref<T> Parse(std::uint8_t code, IReader& reader) { return Require(code).Full(reader); }
    Velder::Ref<T> Parse(IReader& reader) override { return Parse(reader.ReadByte(), reader); }

    Velder::Ref<T> Parse(std::uint8_t code, const Velder::Ref<T>& oldObj, IReader& reader) {
        return Require(code).Differential(oldObj, reader);
    }

    Velder::Ref<T> Parse(const Velder::Ref<T>& oldObj, IReader& reader, Bitset* /*dirty*/ = nullptr) override {
        return Parse(reader.ReadByte(), oldObj, reader);
    }

    int GetDirtyBitsSize(const Velder::Ref<T>&) override { return 0; }

private:
    const TypeDiffParser<T>& Require(std::uint8_t code) const {
        const auto* parser = this->FindHandler(code);
        if (parser == nullptr) {
            RaiseNoValidParser();
        }
        return *parser;
    }
};

} // namespace Tessaro::IO

#pragma once

#include "framework/data/records/read_parser.h"
#include "framework/data/records/type_code_table.h"

namespace Tessaro::IO {

[[noreturn]] inline void RaiseNoValidParser() {
    throw Velder::InvalidOperationException("No valid parser found");
}

/// The parser of one registered class, seen through the base class `T`.
template <class T>
class ITypeParser : public Velder::Object {
public:
    virtual Velder::Ref<T> Parse(IReader& reader) = 0;
};

template <class T, class K>
class TypeParser final : public ITypeParser<T> {
public:
    /// The code is where the class was registered; the parser does not need it.
    TypeParser(std::uint8_t /*code*/, Velder::Ref<IReadParser<Velder::Ref<K>>> parser) : _parser(std::move(parser)) {}

    Velder::Ref<T> Parse(IReader& reader) override { return _parser->Parse(reader).template As<T>(); }

private:
    Velder::Ref<IReadParser<Velder::Ref<K>>> _parser;
};

/// The same in both forms. A difference needs a previous object of the registered class.
template <class T>
class ITypeDiffParser : public ITypeParser<T> {
public:
    using ITypeParser<T>::Parse;
    virtual Velder::Ref<T> Parse(const Velder::Ref<T>& oldObj, IReader& reader) = 0;
};

template <class T, class K>
class TypeDiffParser final : public ITypeDiffParser<T> {
public:
    TypeDiffParser(std::uint8_t /*code*/, Velder::Ref<IDiffReadParser<Velder::Ref<K>>> parser)
        : _parser(std::move(parser)) {}

    Velder::Ref<T> Parse(IReader& reader) override { return _parser->Parse(reader).template As<T>(); }

    Velder::Ref<T> Parse(const Velder::Ref<T>& oldObj, IReader& reader) override {
        const Velder::Ref<K> previous = oldObj.template As<K>();
        if (!previous) {
            RaiseNoValidParser();
        }
        return DiffReadParserExtensions::Parse(*_parser, previous, reader).template As<T>();
    }

private:
    Velder::Ref<IDiffReadParser<Velder::Ref<K>>> _parser;
};

/// Reads records of several classes below `T`, choosing the parser by the code byte in front.
template <class T = Velder::Object>
class TypedReadParser : public TypeCodeTable<Velder::Ref<ITypeParser<T>>>, public IReadParser<Velder::Ref<T>> {
public:
    /// Without a parser, `K` is a shareable and reads itself.
    template <class K>
    void Register(std::uint8_t code,
                  Velder::Ref<IReadParser<Velder::Ref<K>>> parser = Velder::Make<NetworkShareableParser<K>>()) {
        this->template Enter<K>(code, Velder::Make<TypeParser<T, K>>(code, std::move(parser)));
    }

    /// For records whose code travels elsewhere. An unknown code reads nothing.
    bool TryParseRaw(std::uint8_t code, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parser = this->FindHandler(code);
        obj = parser != nullptr ? (*parser)->Parse(reader) : nullptr;
        return parser != nullptr;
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

/// Reads full and differential records of several classes below `T`. It has no flags of its own: the code byte comes
/// first, then the flags of that class's parser.
template <class T = Velder::Object>
class TypedDiffReadParser : public TypeCodeTable<Velder::Ref<ITypeDiffParser<T>>>,
                            public IDiffReadParser<Velder::Ref<T>> {
public:
    template <class K>
    void Register(std::uint8_t code, Velder::Ref<IDiffReadParser<Velder::Ref<K>>> parser) {
        this->template Enter<K>(code, Velder::Make<TypeDiffParser<T, K>>(code, std::move(parser)));
    }

    const std::map<std::uint8_t, Velder::Ref<ITypeDiffParser<T>>>& Parsers() const { return this->Handlers(); }

    bool TryParse(std::uint8_t code, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parser = this->FindHandler(code);
        obj = parser != nullptr ? (*parser)->Parse(reader) : nullptr;
        return parser != nullptr;
    }

    bool TryParse(std::uint8_t code, const Velder::Ref<T>& oldObj, IReader& reader, Velder::Ref<T>& obj) {
        const auto* parser = this->FindHandler(code);
        obj = parser != nullptr ? (*parser)->Parse(oldObj, reader) : nullptr;
        return parser != nullptr;
    }

    Velder::Ref<T> Parse(std::uint8_t code, IReader& reader) { return Require(code)->Parse(reader); }
    Velder::Ref<T> Parse(IReader& reader) override { return Parse(reader.ReadByte(), reader); }

    Velder::Ref<T> Parse(std::uint8_t code, const Velder::Ref<T>& oldObj, IReader& reader) {
        return Require(code)->Parse(oldObj, reader);
    }

    Velder::Ref<T> Parse(const Velder::Ref<T>& oldObj, IReader& reader, Bitset* /*dirty*/ = nullptr) override {
        return Parse(reader.ReadByte(), oldObj, reader);
    }

    int GetDirtyBitsSize(const Velder::Ref<T>&) override { return 0; }

private:
    const Velder::Ref<ITypeDiffParser<T>>& Require(std::uint8_t code) const {
        const auto* parser = this->FindHandler(code);
        if (parser == nullptr) {
            RaiseNoValidParser();
        }
        return *parser;
    }
};

} // namespace Tessaro::IO

#pragma once

#include "framework/core/types/any.h"
#include "framework/data/attributes/attr_obj_parser.h"

namespace Tessaro::ScriptEvents {

/// Turns the arguments of the events of one name into an event object.
class IScriptEventParser : public Attributes::IAttrObjParser<Any> {
public:
    virtual std::string Name() const = 0;
};

/// Gives a typed event its name and its arguments. It serializes to no tree the events that are not its own.
class IScriptEventSerializer : public Attributes::IAttrObjSerializer<Any> {
public:
    virtual std::string Name() const = 0;
};

class IScriptEventConverter : public IScriptEventParser, public IScriptEventSerializer {
public:
    std::string Name() const override = 0;
};

/// Implements the name of any of the three interfaces.
template <class Interface>
class NamedScriptEventCodec : public Velder::Object, public Interface {
public:
    explicit NamedScriptEventCodec(std::string name) : _name(std::move(name)) {}

    std::string Name() const override { return _name; }

private:
    std::string _name;
};

template <class T, class Base = NamedScriptEventCodec<IScriptEventParser>>
class BaseScriptEventParser : public Base {
public:
    using Base::Base;

    /// No arguments are read as an empty tree.
    Any Parse(const Velder::Ref<Attributes::Attr>& arguments) override {
        return ParseEvent(arguments ? arguments : Attributes::Attr::Invalid());
    }

protected:
    virtual Held<T> ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) = 0;
};

template <class T, class Base = NamedScriptEventCodec<IScriptEventSerializer>>
class BaseScriptEventSerializer : public Base {
public:
    using Base::Base;

    Velder::Ref<Attributes::Attr> Serialize(const Any& ev) override {
        return ev.Is<T>() ? SerializeEvent(ev.To<T>()) : nullptr;
    }

protected:
    virtual Velder::Ref<Attributes::Attr> SerializeEvent(const Held<T>& ev) = 0;
};

template <class T>
class BaseScriptEventConverter
    : public BaseScriptEventParser<T, BaseScriptEventSerializer<T, NamedScriptEventCodec<IScriptEventConverter>>> {
public:
    using BaseScriptEventConverter::BaseScriptEventParser::BaseScriptEventParser;
};

/// Parses with a model parser; without one it makes an empty `T`.
template <class T, class Base = BaseScriptEventParser<T>>
class ScriptEventParser : public Base {
public:
    using ModelParser = Velder::Ref<Attributes::IAttrObjParser<Held<T>>>;

    template <class... BaseArguments>
    explicit ScriptEventParser(std::string name, ModelParser parser = nullptr, BaseArguments... others)
        : Base(std::move(name), others...), _parser(std::move(parser)) {}

protected:
    Held<T> ParseEvent(const Velder::Ref<Attributes::Attr>& arguments) override {
        return _parser ? _parser->Parse(arguments) : Held<T>{};
    }

private:
    ModelParser _parser;
};

/// Serializes with a model serializer; without one the event has empty arguments.
template <class T, class Base = BaseScriptEventSerializer<T>>
class ScriptEventSerializer : public Base {
public:
    using ModelSerializer = Velder::Ref<Attributes::IAttrObjSerializer<Held<T>>>;

    explicit ScriptEventSerializer(std::string name, ModelSerializer serializer = nullptr)
        : Base(std::move(name)), _serializer(std::move(serializer)) {}

protected:
    Velder::Ref<Attributes::Attr> SerializeEvent(const Held<T>& ev) override {
        return _serializer ? _serializer->Serialize(ev) : Attributes::Attr::Invalid();
    }

private:
    ModelSerializer _serializer;
};

/// Both in one, made from a name, a model parser and a model serializer.
template <class T>
using ScriptEventConverter = ScriptEventParser<T, ScriptEventSerializer<T, BaseScriptEventConverter<T>>>;

} // namespace Tessaro::ScriptEvents

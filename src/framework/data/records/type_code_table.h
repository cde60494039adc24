#pragma once

#include "engine/core/reflection/type.h"

#include <map>
#include <optional>

namespace Tessaro::IO {

/// The base of the typed parsers and serializers: which one-byte code each class has, and which handler each code.
template <class Handler>
class TypeCodeTable : public Velder::Object {
public:
    /// By exact class; a subclass of a registered class has no code.
    std::optional<std::uint8_t> FindCode(const Velder::Type& type) const {
        const auto found = _types.find(&type);
        return found == _types.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<std::uint8_t> FindCode(const Velder::Detail::HandleBase& obj) const {
        if (obj.AsObject() == nullptr) {
            throw Velder::NullReferenceException("An absent object has no type code.");
        }
        return FindCode(obj.AsObject()->GetType());
    }

    template <class K>
    std::optional<std::uint8_t> FindCode() const {
        return FindCode(Velder::TypeOf<K>());
    }

    /// Removes the handler; the class keeps its code.
    template <class K>
    void Unregister() {
        if (const auto code = FindCode<K>()) {
            _handlers.erase(*code);
        }
    }

protected:
    template <class K>
    void Enter(std::uint8_t code, Handler handler) {
        _types[&Velder::TypeOf<K>()] = code;
        _handlers[code] = std::move(handler);
    }

    const Handler* FindHandler(std::optional<std::uint8_t> code) const {
        const auto found = code ? _handlers.find(*code) : _handlers.end();
        return found == _handlers.end() ? nullptr : &found->second;
    }

    const std::map<std::uint8_t, Handler>& Handlers() const { return _handlers; }

private:
    std::map<const Velder::Type*, std::uint8_t> _types;
    std::map<std::uint8_t, Handler> _handlers;
};

} // namespace Tessaro::IO

#pragma once

#include "engine/core/exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Host {

class JavaValue;
using JavaArguments = std::vector<JavaValue>;
using JavaMethod = std::function<JavaValue(const JavaArguments&)>;

/// A failure on the Java side of the bridge: an unknown class or member, a wrong argument, or a method that threw.
class JavaException : public Velder::Exception {
public:
    using Exception::Exception;
};

/// A shared handle to an object on the Java side, whose methods and fields are reached by name. It may be null.
/// The object is released with its last handle.
class JavaObject {
public:
    JavaObject() = default;

    /// Calls the constructor of the named class.
    template <class... Args>
    static JavaObject New(std::string_view className, Args&&... args);

    /// An object without members, to be filled with `Define` and `Set`. The host builds its classes this way, and
    /// the client the proxies that implement a Java interface.
    static JavaObject Implement(std::string typeName);

    template <class Result = void, class... Args>
    Result Call(std::string_view method, Args&&... args) const;

    template <class T>
    T Get(std::string_view field) const;

    JavaValue Invoke(std::string_view method, const JavaArguments& arguments) const;
    JavaValue Field(std::string_view field) const;

    /// Adds or replaces a member.
    const JavaObject& Define(std::string method, JavaMethod body) const;
    const JavaObject& Set(std::string field, JavaValue value) const;

    explicit operator bool() const { return _instance != nullptr; }
    bool operator==(const JavaObject&) const = default;

private:
    struct Instance;
    Instance& Dereference(std::string_view member) const;

    std::shared_ptr<Instance> _instance;
};

/// A handle to a Java class, for its static members. Naming an unknown class throws `JavaException`.
class JavaClass {
public:
    static constexpr const char* Constructor = "<init>";

    explicit JavaClass(std::string_view name);

    template <class Result = void, class... Args>
    Result CallStatic(std::string_view method, Args&&... args) const {
        return _statics.Call<Result>(method, std::forward<Args>(args)...);
    }

    template <class T>
    T GetStatic(std::string_view field) const {
        return _statics.Get<T>(field);
    }

    /// The object that holds the static members and the constructor.
    const JavaObject& Statics() const { return _statics; }

    /// Creates the class, or replaces it with an empty one, and returns its statics.
    static JavaObject Declare(const std::string& name);

private:
    JavaObject _statics;
};

/// An argument, result or field value that crosses the bridge.
class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : _value(value) {}
    JavaValue(std::int32_t value) : _value(value) {}
    JavaValue(std::int64_t value) : _value(value) {}
    JavaValue(const char* value) : _value(std::string(value)) {}
    JavaValue(std::string_view value) : _value(std::string(value)) {}
    JavaValue(std::string value) : _value(std::move(value)) {}
    JavaValue(std::vector<std::string> value) : _value(std::move(value)) {}
    JavaValue(JavaObject value) : _value(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }

    /// Null reads as an empty text, an empty array or a null handle. Any other mismatch throws `JavaException`.
    template <class T>
    T As() const {
        if (const T* value = std::get_if<T>(&_value)) {
            return *value;
        }
        if (std::is_arithmetic_v<T> || !IsNull()) {
            throw JavaException("java.lang.ClassCastException");
        }
        return T{};
    }

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, std::vector<std::string>, JavaObject>
        _value;
};

/// Reads one argument inside a method body. A missing one throws `JavaException`.
template <class T>
T Argument(const JavaArguments& arguments, std::size_t index) {
    if (index >= arguments.size()) {
        throw JavaException("java.lang.IllegalArgumentException: too few arguments");
    }
    return arguments[index].As<T>();
}

/// A method body that always gives the same answer.
JavaMethod Returning(JavaValue value);

/// A method body for a procedure, which is given either the argument list or nothing.
template <class Body>
JavaMethod Procedure(Body body) {
    return [body](const JavaArguments& arguments) {
        if constexpr (std::is_invocable_v<Body, const JavaArguments&>) {
            body(arguments);
        } else {
            body();
        }
        return JavaValue();
    };
}

/// A `java.lang.Runnable` proxy.
JavaObject MakeRunnable(std::function<void()> body);

template <class... Args>
JavaObject JavaObject::New(std::string_view className, Args&&... args) {
    return JavaClass(className).CallStatic<JavaObject>(JavaClass::Constructor, std::forward<Args>(args)...);
}

template <class Result, class... Args>
Result JavaObject::Call(std::string_view method, Args&&... args) const {
    [[maybe_unused]] const JavaValue result = Invoke(method, JavaArguments{JavaValue(std::forward<Args>(args))...});
    if constexpr (!std::is_void_v<Result>) {
        return result.As<Result>();
    }
}

template <class T>
T JavaObject::Get(std::string_view field) const {
    return Field(field).As<T>();
}

} // namespace Host

/*
 * Models Java objects as handles to a shared instance that holds methods and fields by name, and
 * keeps a table of classes whose statics are such objects too. Calls and reads go through
 * Dereference and a lookup by name; a null handle or an unknown name throws the matching Java
 * exception.
 */
#include "host/android/java_object.h"

#include "host/android/class_library.h"

#include <map>

namespace Host {

// Copies of a handle share this state, so a method defined through one is seen through the others.
struct JavaObject::Instance {
    std::string TypeName;
    std::map<std::string, JavaMethod, std::less<>> Methods;
    std::map<std::string, JavaValue, std::less<>> Fields;
};

namespace {

/// The built-in classes are declared on first use, before any that replaces one of them.
std::map<std::string, JavaObject, std::less<>>& Classes() {
    static std::map<std::string, JavaObject, std::less<>> classes;
    static bool declared = false;
    if (!declared) {
        // Set before DeclareAll, whose declarations come back into this function; set afterwards,
        // it would recurse without end.
        declared = true;
        ClassLibrary::DeclareAll();
    }
    return classes;
}

} // namespace

JavaObject JavaObject::Implement(std::string typeName) {
    JavaObject object;
    object._instance = std::make_shared<Instance>();
    object._instance->TypeName = std::move(typeName);
    return object;
}

// Const concerns the handle alone: the instance stays changeable, which lets Define and Set work
// on const handles.
JavaObject::Instance& JavaObject::Dereference(std::string_view member) const {
    if (!_instance) {
        throw JavaException("java.lang.NullPointerException: " + std::string(member));
    }
    return *_instance;
}

JavaValue JavaObject::Invoke(std::string_view method, const JavaArguments& arguments) const {
    const Instance& instance = Dereference(method);
    const auto found = instance.Methods.find(method);
    if (found == instance.Methods.end()) {
        throw JavaException("java.lang.NoSuchMethodError: " + instance.TypeName + "." + std::string(method));
    }
    // The body may drop the last handle to its own object.
    const JavaMethod body = found->second;
    return body(arguments);
}

JavaValue JavaObject::Field(std::string_view field) const {
    const Instance& instance = Dereference(field);
    const auto found = instance.Fields.find(field);
    if (found == instance.Fields.end()) {
        throw JavaException("java.lang.NoSuchFieldError: " + instance.TypeName + "." + std::string(field));
    }
    return found->second;
}

const JavaObject& JavaObject::Define(std::string method, JavaMethod body) const {
    Instance& instance = Dereference(method);
    // An existing method of that name is replaced; there are no overloads by argument type.
    instance.Methods[std::move(method)] = std::move(body);
    return *this;
}

const JavaObject& JavaObject::Set(std::string field, JavaValue value) const {
    Instance& instance = Dereference(field);
    instance.Fields[std::move(field)] = std::move(value);
    return *this;
}

JavaClass::JavaClass(std::string_view name) {
    const auto found = Classes().find(name);
    if (found == Classes().end()) {
        throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
    }
    _statics = found->second;
}

JavaObject JavaClass::Declare(const std::string& name) {
    // Declaring a name again replaces its statics with an empty object; a JavaClass made earlier
    // keeps the old ones. The returned handle lets the caller add members to the new entry.
    return Classes()[name] = JavaObject::Implement(name);
}

JavaMethod Returning(JavaValue value) {
    // The value is fixed when the method is made, and each call returns a copy of it.
    return [value = std::move(value)](const JavaArguments&) { return value; };
}

JavaObject MakeRunnable(std::function<void()> body) {
    return JavaObject::Implement("java.lang.Runnable").Define("run", Procedure(std::move(body)));
}

} // namespace Host

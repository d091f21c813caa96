/*
 * Finds class names at run time from C++ type information, cut to the part after the last "::", so
 * a standin::vcl::TButton reports TButton.
 */
#include "vcl/Exceptions.h"
#include "vcl/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace standin::vcl {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free; when demangling fails the raw
    // name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (const auto colons = name.rfind("::"); colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

std::string TObject::ClassName() const {
    return TypeName(typeid(*this));
}

std::string Exception::ClassName() const {
    return TypeName(typeid(*this));
}

} // namespace standin::vcl

#pragma once
// The root of the class library's objects.
#include <string>
#include <typeinfo>

namespace standin::vcl {

// Objects of the class library live on the heap and are never copied; an owner or the code that
// made them deletes them. Every class has a name that messages and designers show.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The most derived class's name without namespaces, "TStringList".
    std::string ClassName() const;
};

// The name of a C++ type as ClassName gives it.
std::string TypeName(const std::type_info& type);

} // namespace standin::vcl

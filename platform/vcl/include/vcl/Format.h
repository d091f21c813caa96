#pragma once
// Message formatting: Format("Cannot open file %s", {Name}).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace standin::vcl {

// One argument of Format: a whole number, a floating-point number, a text or a pointer.
class TVarRec {
public:
    enum class TKind { Integer, Unsigned, Float, String, Pointer };

    TVarRec(int v) : kind_(TKind::Integer), integer_(v) {}
    TVarRec(long v) : kind_(TKind::Integer), integer_(v) {}
    TVarRec(long long v) : kind_(TKind::Integer), integer_(v) {}
    TVarRec(unsigned v) : kind_(TKind::Unsigned), unsigned_(v) {}
    TVarRec(unsigned long v) : kind_(TKind::Unsigned), unsigned_(v) {}
    TVarRec(unsigned long long v) : kind_(TKind::Unsigned), unsigned_(v) {}
    TVarRec(double v) : kind_(TKind::Float), float_(v) {}
    TVarRec(const char* v) : kind_(TKind::String), string_(v ? v : "") {}
    TVarRec(std::string_view v) : kind_(TKind::String), string_(v) {}
    TVarRec(const std::string& v) : kind_(TKind::String), string_(v) {}
    TVarRec(const void* v) : kind_(TKind::Pointer), pointer_(v) {}

    TKind Kind() const { return kind_; }
    int64_t Integer() const { return integer_; }
    uint64_t Unsigned() const { return unsigned_; }
    double Float() const { return float_; }
    std::string_view String() const { return string_; }
    const void* Pointer() const { return pointer_; }

private:
    TKind kind_;
    union {
        int64_t integer_;
        uint64_t unsigned_;
        double float_;
        const void* pointer_;
    };
    std::string_view string_;
};

// Replaces each "%[-][width][.precision]type" of format by the next argument: d (whole number),
// u (unsigned), x (upper-case hexadecimal), s (text), f, e, g (floating point), p (pointer);
// "%%" is one percent sign. A specifier without an argument of its kind raises EConvertError.
std::string Format(std::string_view format, std::initializer_list<TVarRec> args);

} // namespace standin::vcl

/*
 * Builds a text from a format string and a list of typed arguments. Each specifier is read as an
 * optional minus, width, precision and type letter, takes the next argument, turns it to text by
 * type, applies the precision and is then padded to the width. The argument's kind must suit the
 * letter, or EConvertError is thrown with the specifier in it. Arguments left over are ignored.
 */
#include "vcl/Exceptions.h"
#include "vcl/Format.h"

#include <cstdio>

namespace standin::vcl {
namespace {

// Appends text, filled with spaces to width on the left (or on the right when left-aligned).
void pad(std::string& out, const std::string& text, bool left, int width) {
    // A width is a minimum: longer text is appended whole.
    const int fill = width > int(text.size()) ? width - int(text.size()) : 0;
    if (!left) out.append(size_t(fill), ' ');
    out += text;
    if (left) out.append(size_t(fill), ' ');
}

std::string printed(const char* specifier, auto value) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, specifier, value);
    // snprintf returns the length it needed, so output that did not fit is taken as the 511
    // characters in the buffer, and an error as empty text.
    return std::string(buffer, size_t(n < 0 ? 0 : n < int(sizeof buffer) ? n : sizeof buffer - 1));
}

} // namespace

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
    std::string out;
    auto next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        const size_t start = i - 1;
        // A doubled percent sign gives one and takes no argument.
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        int width = 0, precision = -1;
        if (i < format.size() && format[i] == '-') left = true, ++i;
        // The limit keeps width from overflowing: the last digit is taken while width is below
        // 10000, so it ends at 99999 at most. A further digit is then read as the type letter and
        // refused.
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && width < 10000)
            width = width * 10 + (format[i++] - '0');
        if (i < format.size() && format[i] == '.') {
            // A point without digits means precision 0, unlike -1 for no precision.
            precision = 0;
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && precision < 100)
                precision = precision * 10 + (format[i++] - '0');
        }
        // Cut before the end check so the error can quote it; substr stops at the end of the
        // format when the letter is missing.
        const std::string specifier(format.substr(start, i + 1 - start));
        if (i >= format.size()) throw EConvertError(SInvalidFormat, {specifier});
        // Setting this bit makes a capital small, so "%D" works as "%d".
        const char type = char(format[i++] | 0x20);
        if (next == args.end()) throw EConvertError(SArgumentMissing, {specifier});
        const TVarRec& arg = *next++;
        using K = TVarRec::TKind;
        std::string text;
        switch (type) {
        case 'd':
            if (arg.Kind() == K::Integer)
                text = std::to_string(arg.Integer());
            else if (arg.Kind() == K::Unsigned)
                text = std::to_string(arg.Unsigned());
            else
                throw EConvertError(SInvalidFormat, {specifier});
            break;
        case 'u':
            // Shown as 32 bits: -1 gives 4294967295.
            if (arg.Kind() == K::Integer)
                text = std::to_string(uint32_t(arg.Integer()));
            else if (arg.Kind() == K::Unsigned)
                text = std::to_string(arg.Unsigned());
            else
                throw EConvertError(SInvalidFormat, {specifier});
            break;
        case 'x':
            if (arg.Kind() == K::Integer) {
                // A negative 32-bit value shows its 32 bits, as the program's Integer holds it.
                const int64_t v = arg.Integer();
                // So -1 gives FFFFFFFF, while a value below INT32_MIN shows all 64 bits.
                text = printed("%llX", (unsigned long long)(v < 0 && v >= INT32_MIN ? uint32_t(v)
                                                                                    : uint64_t(v)));
            } else if (arg.Kind() == K::Unsigned)
                text = printed("%llX", (unsigned long long)arg.Unsigned());
            else
                throw EConvertError(SInvalidFormat, {specifier});
            break;
        case 'f':
        case 'e':
        case 'g': {
            if (arg.Kind() != K::Float) throw EConvertError(SInvalidFormat, {specifier});
            // The star takes the precision from p. Capital E and G give a capital exponent sign.
            const char f[] = {'%', '.', '*', type == 'e' ? 'E' : type == 'g' ? 'G' : 'f', 0};
            char buffer[512];
            // Without a precision, f gets 2 decimals, and e and g get 15.
            const int p = precision < 0 ? (type == 'f' ? 2 : 15) : precision;
            const int n = std::snprintf(buffer, sizeof buffer, f, p, arg.Float());
            text.assign(buffer, size_t(n < 0 ? 0 : n < int(sizeof buffer) ? n : sizeof buffer - 1));
            precision = -1;
            break;
        }
        case 's':
            if (arg.Kind() != K::String) throw EConvertError(SInvalidFormat, {specifier});
            text = arg.String();
            break;
        case 'p':
            if (arg.Kind() != K::Pointer) throw EConvertError(SInvalidFormat, {specifier});
            // Filled with zeros to eight digits at least; a higher address shows more.
            text = printed("%08llX", (unsigned long long)(uintptr_t)arg.Pointer());
            break;
        default:
            throw EConvertError(SInvalidFormat, {specifier});
        }
        // A precision cuts texts and gives whole numbers at least that many digits.
        if (precision >= 0 && type == 's' && int(text.size()) > precision)
            text.resize(size_t(precision));
        if (precision >= 0 && (type == 'd' || type == 'u' || type == 'x')) {
            // The flag doubles as the insert position, so zeros go after the minus: "%.3d" of -5
            // has one digit, gets two zeros and gives "-005".
            const bool negative = !text.empty() && text[0] == '-';
            const int digits = int(text.size()) - negative;
            if (digits < precision) text.insert(negative, size_t(precision - digits), '0');
        }
        // Comes after the precision, so "%8.3d" of -5 puts four spaces before "-005".
        pad(out, text, left, width);
    }
    return out;
}

} // namespace standin::vcl

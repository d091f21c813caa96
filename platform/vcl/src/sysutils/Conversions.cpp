/*
 * Converts numbers to text, rounds them and handles letter case without regard to locale, save for
 * the decimal separator. FloatToStrF deals with special values and clamps its arguments, then
 * fixed or general lays out the digits. Both start from toDecimal, which rounds to the precision,
 * so later steps work on decimal digits and not on the binary value.
 */
#include "vcl/Conversions.h"

#include <winbase.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standin::vcl {
namespace {

// A finite non-zero value as its significant decimal digits and the power of ten of the first.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros, at least one digit
    int exponent = 0;   // value = 0.d1d2d3... x 10^(exponent + 1)
};

// Splits the printed form: 1234.5 at precision 5 prints as "1.2345e+03" and gives digits "12345"
// and exponent 3. The value must be finite, or there is no exponent to read; a precision up to 18
// fits the buffer.
Decimal toDecimal(double value, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    Decimal d;
    const char* p = buffer;
    if (*p == '-') d.negative = true, ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// Rounds half up on the decimal digits: 1.005 to 2 places at precision 15 has exponent 0, so keep
// is 3, kept is "100" and the next digit 5 makes it "101", shown as 1.01, although the binary
// value lies just below 1.005.
std::string fixed(double value, int precision, int digits) {
    if (value == 0) return digits > 0 ? "0." + std::string(size_t(digits), '0') : "0";
    Decimal d = toDecimal(value, precision);
    // Digits before the point: exponent + 1; keep exponent + 1 + digits of them, rounding the rest.
    const int keep = d.exponent + 1 + digits;
    std::string kept;
    // A negative keep means the value is below a tenth of the last place, so nothing is kept and
    // the padding gives zero.
    if (keep >= 0) {
        kept = d.digits.substr(0, size_t(std::min<int>(keep, int(d.digits.size()))));
        kept.append(size_t(std::max<int>(0, keep - int(kept.size()))), '0');
        if (keep < int(d.digits.size()) && d.digits[size_t(keep)] >= '5') {
            int i = int(kept.size()) - 1;
            // The carry runs through nines: 9.99 to one place keeps "99", which turns to "00" and
            // gains a leading 1, giving 10.0. With keep at 0, kept is empty and 0.06 becomes "1",
            // shown as 0.1.
            for (; i >= 0 && kept[size_t(i)] == '9'; --i) kept[size_t(i)] = '0';
            if (i >= 0)
                ++kept[size_t(i)];
            else
                kept.insert(kept.begin(), '1'), ++d.exponent;
        }
    }
    // kept is the value x 10^digits as a whole number: pad it to digits + 1 figures at least.
    if (kept.size() < size_t(digits) + 1) kept.insert(0, size_t(digits) + 1 - kept.size(), '0');
    // Drops the sign of a value rounded to nothing: -0.001 to 2 places shows no minus.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (d.negative && !zero) text += '-';
    text.append(kept, 0, kept.size() - size_t(digits));
    if (digits > 0) {
        text += DecimalSeparator();
        text.append(kept, kept.size() - size_t(digits));
    }
    return text;
}

std::string general(double value, int precision) {
    if (value == 0) return "0";
    const Decimal d = toDecimal(value, precision);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = d.negative ? "-" : "";
    auto put = [&](std::string_view whole, std::string_view fraction) {
        text.append(whole);
        if (fraction.empty()) return;
        text += DecimalSeparator();
        text.append(fraction);
    };
    const std::string_view all = digits;
    // At precision 6, 1234567 becomes 1.23457E6. Small values switch below 0.00001: that one is
    // written out, while 0.000001 gives 1E-6.
    if (d.exponent >= precision || d.exponent < -5) {
        put(all.substr(0, 1), all.substr(1));
        text += 'E';
        if (d.exponent < 0) text += '-';
        text += std::to_string(std::abs(d.exponent));
    } else if (d.exponent < 0) {
        // 0.05 has exponent -2, so one zero goes before its digit 5.
        put("0", std::string(size_t(-d.exponent - 1), '0').append(digits));
    } else if (const size_t point = size_t(d.exponent) + 1; digits.size() <= point) {
        // 1200 has digits "12" and point 4, so two zeros are added. The append may move the
        // storage, so the view all must not be used after it.
        put(digits.append(point - digits.size(), '0'), {});
    } else {
        put(all.substr(0, point), all.substr(point));
    }
    return text;
}

} // namespace

std::string IntToStr(int64_t Value) {
    return std::to_string(Value);
}

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
    // Handled first, since toDecimal needs a finite value.
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);
    if (Format == TFloatFormat::ffFixed) {
        // A value of more whole digits than the precision is shown in general notation.
        if (Value != 0 && toDecimal(Value, Precision).exponent >= Precision)
            return general(Value, Precision);
        return fixed(Value, Precision, Digits);
    }
    return general(Value, Precision);
}

std::string FloatToStr(double Value) {
    return FloatToStrF(Value, TFloatFormat::ffGeneral, 15, 0);
}

int64_t Round(double Value) {
    // nearbyint follows the current rounding mode, so it is set to nearest, with ties to even, and
    // then restored: 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(Value);
    std::fesetround(saved);
    return int64_t(r);
}

int64_t Trunc(double Value) {
    return int64_t(std::trunc(Value));
}

char DecimalSeparator() {
    char separator[8] = {};
    // The returned length counts the closing null, so more than 1 means there is a character to
    // use.
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1
               ? separator[0]
               : '.';
}

std::string UpperCase(std::string_view S) {
    std::string r(S);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

std::string LowerCase(std::string_view S) {
    std::string r(S);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return r;
}

std::string AnsiLowerCase(std::string_view S) {
    return LowerCase(S);
}
std::string AnsiUpperCase(std::string_view S) {
    return UpperCase(S);
}

// The sign gives the order and 0 means equal. A text that begins another sorts before it.
int CompareText(std::string_view S1, std::string_view S2) {
    const size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes above 127 sort after the ASCII characters.
        auto lower = [](char c) { return (unsigned char)(c >= 'A' && c <= 'Z' ? c + 32 : c); };
        const int a = lower(S1[i]), b = lower(S2[i]);
        if (a != b) return a - b;
    }
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

bool SameText(std::string_view S1, std::string_view S2) {
    return CompareText(S1, S2) == 0;
}

} // namespace standin::vcl

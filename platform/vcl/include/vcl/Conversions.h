#pragma once
// Numbers to text and back, and case mapping. Case mapping is ASCII only.
#include <cstdint>
#include <string>
#include <string_view>

namespace standin::vcl {

std::string IntToStr(int64_t Value);

enum class TFloatFormat { ffGeneral, ffFixed };

// ffFixed: Digits decimals of the value taken to Precision significant digits, rounded half away
// from zero in decimal (43.25 gives "43.3" with one decimal). ffGeneral: at most Precision
// significant digits, trailing zeros dropped, scientific notation for very large or small values.
// The decimal separator is DecimalSeparator().
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
// FloatToStrF(Value, ffGeneral, 15, 0).
std::string FloatToStr(double Value);

// Nearest whole number, halves to the even one.
int64_t Round(double Value);
// Towards zero.
int64_t Trunc(double Value);

// The user's decimal separator, as the locale gives it.
char DecimalSeparator();

std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);
std::string AnsiUpperCase(std::string_view S);
// Negative, zero or positive as S1 sorts before, with or after S2 without regard to case.
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);

} // namespace standin::vcl

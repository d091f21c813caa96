/*
 * Gathers typed characters into a short upper-case buffer and compares codes with its end; since
 * AddCheatChar has already upper-cased the buffer, CheatCodeMatches converts just the code and
 * expects no lower-case letters in the buffer.
 */
#include "CheatCodes.h"

#include <vcl/Conversions.h>

bool IsCheatCodeChar(char C) {
    return C == '!' || C == '?' || C == '_' || (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') ||
           (C >= 'a' && C <= 'z');
}

bool AddCheatChar(std::string& Buffer, char C) {
    if (!IsCheatCodeChar(C)) return false;
    Buffer += standin::vcl::UpperCase(std::string_view(&C, 1));
    if (Buffer.size() > kCheatBufferLength) Buffer.erase(0, Buffer.size() - kCheatBufferLength);
    return true;
}

bool CheatCodeMatches(std::string_view Buffer, std::string_view Code) {
    // The length test comes first because the subtraction is unsigned and would wrap for a longer
    // code.
    return Code.size() <= Buffer.size() &&
           Buffer.substr(Buffer.size() - Code.size()) == standin::vcl::UpperCase(Code);
}
